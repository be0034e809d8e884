// The memory screen as a window shows it: where its picture stands, as large as the window
// allows with its shape kept, and its pixels scaled there by nearest neighbour in the window's own
// pixel format, a rectangle at a time, so that only what changed is made again.
#pragma once

#include <allegro.h>

#include "drawn.h"

struct Box {
  int x, y, w, h;
};

// The picture of a screen of the given size in a window of the given size: centred, with bars
// where the shapes differ, as a window of our own resized to another shape has them. Empty when
// the window is.
Box Letterbox(int screenw, int screenh, int windoww, int windowh);

// Picture pixels per screen pixel: the same both ways, as near as whole pixels allow.
double Scale(const Box& picture, int screenw, int screenh);

// How the strip stands in the picture. A column of the picture shows one column of the strip,
// worked out from where the picture stands on the strip scaled: so the same strip column always
// comes out at the same scaled column, and what was shown can be moved along as the strip moves
// instead of being made again.
struct View {
  double k = 1;          // picture pixels per screen pixel
  long long moved = 0;   // columns the strip has moved left: strip column = screen column + moved
  long long origin = 0;  // the scaled strip column at the picture's left edge
};

View ViewAt(double k, long long moved);

// The screen column and row shown at a column and row of the picture.
int ScreenColumn(const View& v, int x, int screenw);
int ScreenRow(const View& v, int y, int screenh);

// The rectangle of a picture w x h that shows strip columns [x0, x1) and rows [y0, y1), with a
// pixel to spare all round; empty when none of it is shown.
Box PictureOf(const View& v, long long x0, int y0, long long x1, int y1, int w, int h);

// Pixels laid out as the window takes them: an X image's data, its row length in bytes, bytes a
// pixel, byte order, and where each colour goes in a pixel.
struct Pixels {
  char* data = nullptr;
  int pitch = 0;
  int bytes = 4;
  bool msbfirst = false;
  unsigned long red = 0xFF0000, green = 0xFF00, blue = 0xFF;
};

// A colour of the memory screen as a pixel of the window.
unsigned long WindowPixel(int colour, const Pixels& to);

// Makes rectangle r of the picture (in picture coordinates, the picture's top left at the
// pixels' start) from the memory screen.
void DrawPicture(BITMAP* from, const View& v, const Box& r, const Pixels& to);

// A showing: everything made again; or what is shown moved left by `moved` columns (the server
// copies them), then the rectangles made again.
struct Update {
  bool whole = false;
  int moved = 0;
  int count = 0;
  Box made[kDrawnAreas + 1];
};

// Everything made again.
Update WholeUpdate(int w, int h);

// From the view shown to the view now, with the areas drawn since, for a picture w x h.
Update PlanUpdate(const View& was, const View& now, const StripArea* drawn, int areas, int w,
                  int h);
