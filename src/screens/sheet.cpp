// The sheet under the memory screen. The screen is a sub-bitmap whose row pointers are moved
// along the sheet's rows; drawing clips at the window's edges, so the sheet right of the window
// stays the paper it was left when the window was last brought back to the start.
#include "sheet.h"

#include <allegro.h>

#include "geometry.h"
#include "say.h"
#include "stroke.h"

long long shifted = 0;

namespace {

BITMAP* sheet = nullptr;
int at = 0;  // the sheet column under the screen's left edge

void PlaceWindow() {
  for (int y = 0; y < screen->h; ++y) screen->line[y] = sheet->line[y] + at * kBytesPerPixel;
  screen->x_ofs = at;
}

// The screen's columns from the move on go to the sheet's start, and everything right of them is
// paper.
void BackToStart(int pixels) {
  blit(sheet, sheet, at + pixels, 0, 0, 0, screen->w - pixels, screen->h);
  rectfill(sheet, screen->w - pixels, 0, sheet->w - 1, sheet->h - 1, paper);
  at = 0;
}

}  // namespace

bool StartSheet() {
  sheet = create_bitmap(2 * screen->w, screen->h);
  BITMAP* window = sheet ? create_sub_bitmap(sheet, 0, 0, screen->w, screen->h) : nullptr;
  if (!window) {
    if (sheet) destroy_bitmap(sheet);
    sheet = nullptr;
    Say("cannot draw", "no memory for the strip's sheet");
    return false;
  }
  clear_to_color(sheet, paper);
  destroy_bitmap(screen);
  screen = window;
  at = 0;
  shifted = 0;
  return true;
}

// The window moves as many columns as the screen is wide before the screen is copied back to the
// sheet's start: one copy of the screen for every so many pixels it moves.
void MoveSheet(int pixels) {
  if (at + pixels > screen->w) {
    BackToStart(pixels);
  } else {
    at += pixels;
  }
  shifted += pixels;
  PlaceWindow();
}

void EndSheet() {
  destroy_bitmap(screen);
  destroy_bitmap(sheet);
  screen = nullptr;
  sheet = nullptr;
}
