// Recording one pass as an animated GIF or a video: the pass is written by the program's own
// drawing code onto a memory screen, with no display at all. A GIF's frames are taken at the
// start of curves, so each is exactly the screen a press at that moment would have saved.
#pragma once

#include <string>

#include "ball.h"
#include "colour.h"
#include "inkpen.h"
#include "main3.h"
#include "stroke.h"

// With no --pace, a recording is timed as if ten of the script's curves were written a second:
// fast enough to watch a pass in under five seconds, slow enough to follow the pen.
constexpr double kDefaultCurvesPerSecond = 10;
constexpr double kStampsPerSecond = kDefaultCurvesPerSecond * kSamples;
constexpr double kHoldLastSeconds =
    1;  // the finished screen stays this long at the end, unless asked

// A recording of text takes a frame this often, in stamps: one of the script's curves' worth.
constexpr int kTextFrameStamps = kSamples;

struct RecordPlan {
  int stampsperframe = 0;    // a GIF frame at the first curve start this many stamps after the last
  double pace = 0;           // curves a second the frames are timed at; 0: the default pace
  bool half = false;         // half size each way, each pixel the average of four
  bool transparent = false;  // the black paper left transparent, the ink alone opaque
  Colour ink = kBallInk;     // an SVG's line: the pen's ink, as the user named it
  long long stamps = 0;      // the pass's stamps, as far as known ahead, for progress; 0: not known
  std::string waiting;       // what the pass waits for before it can end, said once; "": nothing
  // Moves the strip left in place of copying the screen, as a sheet under it does; or null. It is
  // given scrolling, the sheet's own state.
  void (*scroll)(void* scrolling, int pixels) = nullptr;
  void* scrolling = nullptr;
  double hold = kHoldLastSeconds;  // seconds the finished screen stays at the end
  bool cropped = false;  // the frame is the screen's part width x height from (left, top) instead
  int left = 0, top = 0, width = 0, height = 0;
  // The pen as smooth ink, its coverage the alpha; none: the sprite's own pixels.
  const InkPen* inkpen = nullptr;
};

// The least frame a recording is cut to, pixels, as a video encoder takes it.
constexpr int kLeastFrameW = 64, kLeastFrameH = 48;

// The endings --record takes, and what each makes.
enum class RecordKind { kNone, kGif, kWebm, kMp4, kMkv, kSvg };
RecordKind KindOf(const std::string& path);
// Whether a recording of this kind can keep the paper transparent.
bool KeepsTransparency(RecordKind kind);

// On a terminal, the progress is shown on standard error as the pass runs.
// Writes pass(), run once on the memory screen with the ball loaded, its frames the screen's size
// or half of it, into path as an animated GIF, as a video when path ends in .webm, .mp4 or .mkv,
// or as a self-playing SVG of the pen's curves when it ends in .svg, whole or not at all; prints
// what it made on stdout. When that line cannot be written the finished file is kept, and that is
// said, but the result is false. On any other failure, running out of memory included, says why
// on stderr and leaves no file behind; a stop signal ends the
// recording early, at any stage, and leaves none either. Until the file is begun nothing needs
// tidying, so StopAtOnce, when on, stays on until then.
bool RecordPass(const Pass& pass, const std::string& path, const RecordPlan& plan);
