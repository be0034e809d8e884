// The user's requests, recorded on Allegro's input thread: the callbacks only raise flags,
// which the main thread reads at the start of every curve.
#include "requests.h"

#include <allegro.h>

#include "mode.h"

Requests requests;

namespace {

constexpr int kButtonDown = MOUSE_FLAG_LEFT_DOWN | MOUSE_FLAG_RIGHT_DOWN | MOUSE_FLAG_MIDDLE_DOWN;

}  // namespace

void OnMouse(int flags) {
  if (flags & kButtonDown) requests.pressed = 1;
}

// Scan codes of released keys carry the top bit, so only the key going down counts.
void OnKey(int scancode) {
  if (scancode == KEY_ESC) requests.quitasked = 1;
}

void OnCloseButton() { requests.quitasked = 1; }

void WatchRequests() {
  mouse_callback = OnMouse;
  keyboard_lowlevel_callback = OnKey;
  set_close_button_callback(OnCloseButton);
}

void PollRequests() {
  if (mode.requestpoll) mode.requestpoll(mode.context);
}

bool PressSeen() { return requests.pressed || mouse_b != 0; }
