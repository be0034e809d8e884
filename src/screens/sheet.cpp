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
// The screen's size; the window moves as many columns as the screen is wide before the screen is
// copied back to the sheet's start: one copy of the screen for every so many pixels it moves.
int width = 0, height = 0;

void PlaceWindow() {
  for (int y = 0; y < height; ++y) screen->line[y] = sheet->line[y] + at * kBytesPerPixel;
  screen->x_ofs = at;
}

// The screen's columns from the move on go to the sheet's start, and everything right of them is
// paper.
void BackToStart(int pixels) {
  blit(sheet, sheet, at + pixels, 0, 0, 0, width - pixels, height);
  rectfill(sheet, width - pixels, 0, sheet->w - 1, height - 1, paper);
  at = 0;
}

}  // namespace

bool StartSheet() {
  width = screen->w;
  height = screen->h;
  sheet = create_bitmap(2 * width, height);
  BITMAP* window = sheet ? create_sub_bitmap(sheet, 0, 0, width, height) : nullptr;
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

void MoveSheet(int pixels) {
  if (at + pixels > width) {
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
