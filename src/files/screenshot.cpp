// The screenshot a mouse press asks for: the screen copied first, then saved whole, so that a
// lost display or a second signal can never leave half a file.
#include "screenshot.h"

#include <allegro.h>

#include <algorithm>

#include "geometry.h"
#include "safesave.h"
#include "say.h"
#include "stopping.h"

std::string dumpfile = kDumpFile;
bool dumpfailed = false;
int shotw = 0, shoth = 0;

// The copy is taken from the screen first; only the save is guarded, since it alone needs no
// display and must never be left half done.
void TakeScreenshot() {
  const int w = std::max(shotw, screen->w), h = std::max(shoth, screen->h);
  BITMAP* shot = create_bitmap(w, h);
  if (!shot) {
    Say("cannot write " + Quoted(dumpfile), "no memory for a copy of the screen");
    dumpfailed = true;
    return;
  }
  clear_to_color(shot, kBlack);
  blit(screen, shot, 0, 0, (w - screen->w) / 2, (h - screen->h) / 2, screen->w, screen->h);
  if (!BeginSave() || !SaveBitmapWhole(dumpfile.c_str(), shot)) dumpfailed = true;
  EndSave();
  destroy_bitmap(shot);
}
