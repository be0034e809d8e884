// The sheet under the memory screen. The screen is a sub-bitmap whose row pointers are moved
// along the sheet's rows; drawing clips at the window's edges, so the sheet right of the window
// stays the paper it was left when the window was last brought back to the start.
#include "sheet.h"

#include <allegro.h>

#include "geometry.h"
#include "say.h"
#include "stroke.h"

namespace {

void PlaceWindow(const ScreenSheet& sheet) {
  for (int y = 0; y < screen->h; ++y)
    screen->line[y] = sheet.bitmap->line[y] + sheet.at * kBytesPerPixel;
  screen->x_ofs = sheet.at;
}

// The screen's columns from the move on go to the sheet's start, and everything right of them is
// paper.
void BackToStart(ScreenSheet* sheet, int pixels) {
  BITMAP* bmp = sheet->bitmap;
  blit(bmp, bmp, sheet->at + pixels, 0, 0, 0, screen->w - pixels, screen->h);
  rectfill(bmp, screen->w - pixels, 0, bmp->w - 1, bmp->h - 1, paper);
  sheet->at = 0;
}

}  // namespace

bool StartSheet(ScreenSheet* sheet) {
  *sheet = ScreenSheet();
  BITMAP* bmp = create_bitmap(2 * screen->w, screen->h);
  BITMAP* window = bmp ? create_sub_bitmap(bmp, 0, 0, screen->w, screen->h) : nullptr;
  if (!window) {
    if (bmp) destroy_bitmap(bmp);
    Say("cannot draw", "no memory for the strip's sheet");
    return false;
  }
  clear_to_color(bmp, paper);
  destroy_bitmap(screen);
  screen = window;
  sheet->bitmap = bmp;
  return true;
}

// The window moves as many columns as the screen is wide before the screen is copied back to the
// sheet's start: one copy of the screen for every so many pixels it moves.
void MoveSheet(void* context, int pixels) {
  ScreenSheet* sheet = static_cast<ScreenSheet*>(context);
  if (sheet->at + pixels > screen->w) {
    BackToStart(sheet, pixels);
  } else {
    sheet->at += pixels;
  }
  sheet->shifted += pixels;
  PlaceWindow(*sheet);
}

void EndSheet(ScreenSheet* sheet) {
  destroy_bitmap(screen);
  destroy_bitmap(sheet->bitmap);
  screen = nullptr;
  sheet->bitmap = nullptr;
}
