// Where the memory screen has been drawn on since it was last shown, in strip columns, noted by
// the screen bitmap's own drawing functions, so that whatever draws on it is seen, and only that
// is shown again.
#pragma once

#include <allegro.h>

#include "sheet.h"

// Columns [x0, x1) of the strip (screen column + the columns the sheet has moved), rows [y0, y1).
struct StripArea {
  long long x0, x1;
  int y0, y1;
};

constexpr int kDrawnAreas = 8;  // areas kept between two showings

// What has been drawn on a watched screen since it was last shown. The showing owns it.
struct Drawn {
  BITMAP* watched = nullptr;
  const ScreenSheet* sheet = nullptr;  // the one the watched screen is a window onto; none: fixed
  StripArea areas[kDrawnAreas];
  int count = 0;
  bool all = false;
};

// From now on every drawing on bmp, or on a bitmap within it, is noted in notes, until it is
// called again (with nullptr: nothing is). The sheet's own moves are not drawings: they leave the
// strip as it was. Call it with nullptr before bmp or notes is destroyed. One screen at a time is
// watched.
void NoteDrawing(Drawn* notes, BITMAP* bmp);

// A drawing made some other way: a rectangle of the screen, in screen coordinates.
void NoteDrawn(Drawn* notes, int x, int y, int w, int h);

// Everything drawn so far: a drawing that cannot be placed, or the screen started again.
void NoteAllDrawn(Drawn* notes);

// Columns the strip has moved left since the watched screen's sheet began; 0 without one.
long long Shifted(const Drawn& notes);

// Gives the areas that together cover everything drawn since the last call, and forgets them.
// Returns how many.
int TakeDrawn(Drawn* notes, StripArea out[kDrawnAreas]);
