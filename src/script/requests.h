// What the user asks of the running program: a mouse press (save the screen and stop), and
// Escape or the window's close button (stop without saving). Requests are recorded as they
// arrive on the library's (Allegro's) input thread, so none is lost however short.
#pragma once

#include <atomic>

// Set by the input callbacks, which the library calls with no context, on its input thread, or
// by the mode's own poll; read once per curve.
struct Requests {
  std::atomic<int> pressed{0};    // a button went down
  std::atomic<int> quitasked{0};  // Escape, or the window's close button
};
extern Requests requests;

// Lets the mode in force look for requests of its own.
void PollRequests();

// After install_mouse and install_keyboard.
void WatchRequests();

// A button is held now, or went down at some moment since the start.
bool PressSeen();

// The library's callbacks, named so that they can be driven by hand.
void OnMouse(int flags);
void OnKey(int scancode);
void OnCloseButton();
