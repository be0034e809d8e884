// The screenshot a mouse press asks for: the screen copied first, then saved whole, so that a
// lost display or a second signal can never leave half a file.
#include "screenshot.h"

#include <allegro.h>

#include <cstdio>
#include <ctime>

#include "safesave.h"
#include "say.h"
#include "stopping.h"

std::string ShotName(const std::string& folder, std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char stamp[sizeof "9999-12-31-23-59-59"];
  if (std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H-%M-%S", &local) == 0) stamp[0] = '\0';
  return folder + "inkstrip-" + stamp + ".png";
}

namespace {

// A folder's screenshot takes the first free name of its moment, and the user is told which.
bool Saved(const std::string& file, BITMAP* shot) {
  if (file.empty() || file.back() != '/') return SaveBitmapWhole(file.c_str(), shot);
  std::string placed;
  if (!SaveBitmapNew(ShotName(file, std::time(nullptr)), shot, &placed)) return false;
  std::printf("inkstrip: saved %s\n", Quoted(placed).c_str());
  return true;
}

}  // namespace

// The copy is taken from the screen first; only the save is guarded, since it alone needs no
// display and must never be left half done.
void TakeScreenshot(Screenshot* shot) {
  BITMAP* copy = create_bitmap(screen->w, screen->h);
  if (!copy) {
    Say("cannot write " + Quoted(shot->file), "no memory for a copy of the screen");
    shot->failed = true;
    return;
  }
  blit(screen, copy, 0, 0, 0, 0, screen->w, screen->h);
  if (!BeginSave() || !Saved(shot->file, copy)) shot->failed = true;
  EndSave();
  destroy_bitmap(copy);
}
