// What the recorder hands to the file writers: frames of the pass, each the memory screen at its
// moment, sized for the file, and the calls that make a file of them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "colours.h"
#include "packio.h"

// A frame's pixels, row after row: 0xAARRGGBB when the frame has alpha (0: paper), at full size
// the colour the ink's own, not blended with the black it was drawn on (at half size, the four's
// average on it); otherwise 0x00RRGGBB.
using Frame = std::vector<Pixel>;

struct FrameShape {
  int width = 0, height = 0;
  bool half = false;     // each pixel the average of four of the screen's
  bool alpha = false;    // the paper transparent
  bool blended = false;  // the ink's edge blended with what is under it
};

// Writes row y of the frame as the screen stands, width pixels, into out; context is the one given
// with it.
using RowMaker = void (*)(void* context, int y, Pixel* out);

// A writer of one kind of file. Each call after make is given the file's own state, as make
// made it, and returns 0 or an errno (ECANCELED: a stop signal). close is always called last,
// once, with whether the file is wanted.
struct FrameWriter {
  int fps;  // frames a second of the pass's time; 0: a frame at the curve starts the plan asks
  // The state of one file under way, owned by the recording that writes it.
  std::shared_ptr<void> (*make)();
  // Before there is a file, while a stop signal still ends the program at once: what can take
  // long and needs no tidying up. "" or why the file cannot be written.
  std::string (*prepare)(void* state, const FrameShape& shape);
  int (*begin)(void* state, DescriptorSink* sink, const FrameShape& shape);
  // The frame shown from this moment on, in seconds from the start.
  int (*put)(void* state, const Frame& frame, double seconds);
  // The last frame stays until this moment; the file is completed, its length left in
  // sink->total, and frames says how many it holds.
  int (*finish)(void* state, double seconds, int* frames);
  void (*close)(void* state, bool wanted);
  // Instead of put, where a writer has it: the frame taken row by row as the writer converts it,
  // so that no whole copy of the screen is kept; rows is null when the screen has not changed
  // since the frame before.
  int (*putrows)(void* state, RowMaker rows, void* context, double seconds) = nullptr;
};

extern const FrameWriter kGifWriter;
