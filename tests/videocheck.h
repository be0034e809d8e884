// Reading a recorded video back for the tests and the benchmark as a player reads it, through
// FFmpeg's demuxers and decoders, and each frame held against the memory screen of a fresh run
// of the same pass at that frame's moment, by a clock kept here apart from the recorder's own.
#pragma once

#include <allegro.h>

#include <cstdint>
#include <string>
#include <vector>

#include "main3.h"

struct VideoRead {
  std::string path;
  std::string container;  // the demuxer's names, as "matroska,webm" or "mov,mp4,m4a,3gp,3g2,mj2"
  std::string codec;      // the decoder's name, as "vp9" or "h264"
  bool alpha = false;     // the stream says its frames carry alpha
  int width = 0, height = 0;
  double durationms = 0;
  std::vector<long long> ms;  // when each frame is shown, in the order it is shown
  std::vector<bool> keys;
  std::size_t frames() const { return ms.size(); }
};

// Every frame decoded once, its time noted. False when the file is malformed or will not decode.
bool ReadVideo(const char* path, VideoRead* video);

// Decodes the frames of video one after another into RGB frames of its size.
class VideoDecoder {
 public:
  // With alpha, a VP9 stream is decoded by libvpx, which reads the alpha beside each frame as a
  // browser does; FFmpeg's own decoder leaves it out.
  explicit VideoDecoder(const VideoRead& video, bool alpha = false);
  ~VideoDecoder();
  // The next frame as 0xRRGGBB (0xAARRGGBB with alpha), BT.601 limited range back to RGB; empty
  // when there is none.
  std::vector<std::uint32_t> Next();

  struct Codec;  // the demuxer and decoder open on the file

 private:
  Codec* codec_;
};

// Runs pass on the cleared screen at 1400 stamps a second, or pace curves a second, and gives
// each frame of video's PSNR against the screen as it stood at the frame's moment: every stamp
// made before it. Frames past the end of the pass are held against the finished screen.
// misplaced, when given, counts the frames closer to the screen one stamp before or after
// their moment than to their own; atcurves, when given, gets the PSNR of each frame whose moment
// is a curve's start, the screens a press can save.
std::vector<double> PsnrAlongPass(const VideoRead& video, const Pass& pass, int pace,
                                  int* misplaced = nullptr,
                                  std::vector<double>* atcurves = nullptr);
