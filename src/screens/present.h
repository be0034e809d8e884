// Showing the memory screen, of any size, in an X window, scaled with its shape kept: filling
// the display, in a resizable window, or in a window another program owns, as a screensaver's
// is. Only what changed since the last showing is sent; nothing of a 3D stack is loaded.
#pragma once

#include <string>

// Where the screen is shown. A given window takes no input: its owner has it.
struct Stage {
  bool windowed = false;     // a resizable window of our own rather than the whole monitor
  unsigned long window = 0;  // an X window of another program; 0: one of our own
  std::string windowname;    // that window's id as the user gave it (0x2a00007)
  bool root = false;  // the window a screensaver gives in $XSCREENSAVER_WINDOW, else the root
};

// Whether the stage is a window of our own, which takes presses and keys.
bool TakesInput(const Stage& stage);

// Opens the stage on a connection of our own and watches the memory screen, which must be the
// window onto the sheet, for drawing; call it with the stop signals held. Says why not, a
// $XSCREENSAVER_WINDOW that holds no window id included.
bool StartShowing(const Stage& stage);

// The stage's window's size in pixels as last seen: the monitor's for a full screen.
void StageSize(int* w, int* h);

// Hooks for the stroke: the screen has changed (shown when a display frame is due), and a look
// at the window's events (requests raised, resizes followed, changes not yet shown shown).
void ShowChanges();
void LookAtWindow();

// The window was destroyed by its owner: the program ends quietly.
bool WindowGone();

void StopShowing();
