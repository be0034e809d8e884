// The screen into the YUV pictures the video encoders take: converted by libswscale a band of rows
// at a time, so that its RGB is never whole in memory, and a band of bare paper filled with what
// its colour came to the last time instead of converted again.
#pragma once

#include <cstdint>
#include <vector>

#include "avlibs.h"
#include "frames.h"

// One recording's conversion. With an even height each band is a picture of its own (scale, and
// lastscale for the last band's rows); with an odd one the chroma's rows fall unevenly, and scale
// converts the screen whole, band after band.
struct Conversion {
  FrameShape shape;
  SwsContext* scale = nullptr;
  SwsContext* lastscale = nullptr;
  int lastrows = 0;  // of the last band, when banded
  std::vector<Pixel> band;
  // A band all of one colour, the paper's mostly, is filled with what the conversion made of it
  // the last time: flatvalue (Y, U, V, A) of flatpixel.
  bool flat = false;
  Pixel flatpixel = 0;
  std::uint8_t flatvalue[4] = {};
};

// Readies c for screens of this shape into pictures of the format to: in bands, or, when banded
// is false, whole as an odd height is. Returns 0 or ENOMEM.
int OpenConversion(Conversion* c, const FrameShape& shape, AVPixelFormat to, bool banded = true);

void CloseConversion(Conversion* c);

// The screen, row by row from rows, into the picture: 0, ECANCELED on a stop signal, or ENOMEM.
int ConvertScreen(Conversion* c, RowMaker rows, void* context, AVFrame* picture);
