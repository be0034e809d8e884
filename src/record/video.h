// Recording one pass as a video through FFmpeg's libraries: VP9 in WebM or Matroska, H.264 in
// MP4, 30 frames a second of the pass's own time, encoded on a thread of its own.
#pragma once

#include "frames.h"

constexpr int kVideoFps = 30;  // frames a second of the pass's own time

extern const FrameWriter kWebmWriter, kMp4Writer, kMkvWriter;
