// Showing the memory screen, of any size, in an X window, scaled with its shape kept: filling
// the display, in a resizable window, or in a window another program owns, as a screensaver's
// is. Only what changed since the last showing is sent; nothing of a 3D stack is loaded.
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <string>

#include "drawn.h"
#include "picture.h"
#include "surface.h"

// Where the screen is shown. A given window takes no input: its owner has it.
struct Stage {
  bool windowed = false;     // a resizable window of our own rather than the whole monitor
  unsigned long window = 0;  // an X window of another program; 0: one of our own
  std::string windowname;    // that window's id as the user gave it (0x2a00007)
  bool root = false;  // the window a screensaver gives in $XSCREENSAVER_WINDOW, else the root
};

// Whether the stage is a window of our own, which takes presses and keys.
bool TakesInput(const Stage& stage);

// One showing of the memory screen, from the stage's opening to its end: its connection and
// window, the picture in it, and when it was last shown. The run that shows owns it and gives it
// to each call, and to the stroke's hooks as their context.
struct Showing {
  using Clock = std::chrono::steady_clock;

  Display* x = nullptr;
  Window win = 0;
  bool own = false;     // a window of our own rather than a given one: it takes presses and keys
  bool gone = false;    // destroyed by its owner
  bool mapped = false;  // unmapped, as an iconified window or a screensaver's between blankings
  Atom closing = 0;     // the window manager's close button
  GC gc = nullptr;
  Visual* visual = nullptr;
  int depth = 0;
  int winw = 0, winh = 0;

  Box box{};                     // where the picture stands in the window
  View view{};                   // how the strip stands in the picture now shown
  const BITMAP* made = nullptr;  // the screen the picture is made from
  int madew = 0, madeh = 0;
  Surface surface;    // the picture's pixels on their way to the server
  Drawn drawn;        // what the screen has had drawn on it since it was last shown
  bool whole = true;  // the whole window is to be made again: shown first, resized or uncovered

  Clock::duration frame{0};
  Clock::duration took{0};    // what the last showing took
  Clock::time_point shown{};  // the clock's epoch: long ago
  bool pending = true;        // the screen changed since it was last shown
};

// Opens the stage on a connection of its own and watches the memory screen, which must be the
// window onto the sheet, for drawing; call it with the stop signals held, on a showing not yet
// started. Says why not, a $XSCREENSAVER_WINDOW that holds no window id included.
bool StartShowing(const Stage& stage, Showing* showing);

// Hooks for the stroke: the screen has changed (shown when a display frame is due), and a look
// at the window's events (requests raised, resizes followed, changes not yet shown shown).
void ShowChanges(Showing* showing);
void LookAtWindow(Showing* showing);

void StopShowing(Showing* showing);
