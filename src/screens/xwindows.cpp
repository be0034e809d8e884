// The X connection's handlers, set once for every screen, window ids read strictly, since a
// screensaver's id that is misread would draw into some other program's window, and the size of
// what a scaled screen fills.
#include "xwindows.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "stopping.h"

namespace {

constexpr unsigned long long kLargestWindowId = 0xFFFFFFFFull;  // X resource ids are 32 bits

int OnLostConnection(Display*) { DisplayLost(); }

int IgnoreXError(Display*, XErrorEvent*) { return 0; }

}  // namespace

void EndOnLostConnection() { XSetIOErrorHandler(OnLostConnection); }

void IgnoreWindowErrors() { XSetErrorHandler(IgnoreXError); }

bool ReadWindowId(const char* text, unsigned long* id) {
  const bool hex = text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  const char* digits = hex ? text + 2 : text;
  const char* allowed = hex ? "0123456789abcdefABCDEF" : "0123456789";
  if (digits[0] == '\0' || std::strspn(digits, allowed) != std::strlen(digits)) return false;
  errno = 0;
  const unsigned long long value = std::strtoull(digits, nullptr, hex ? 16 : 10);
  if (errno == ERANGE || value == 0 || value > kLargestWindowId) return false;
  *id = static_cast<unsigned long>(value);
  return true;
}

namespace {

// The monitor under the pointer, as RandR lists the monitors; false when it lists none there.
bool MonitorUnderPointer(Display* x, int* w, int* h) {
  Window root = DefaultRootWindow(x), child = 0;
  int px = 0, py = 0, wx = 0, wy = 0;
  unsigned int buttons = 0;
  XQueryPointer(x, root, &root, &child, &px, &py, &wx, &wy, &buttons);
  int count = 0;
  XRRMonitorInfo* monitors = XRRGetMonitors(x, root, True, &count);
  bool found = false;
  for (int i = 0; i < count && !found; ++i) {
    const XRRMonitorInfo& m = monitors[i];
    found = px >= m.x && px < m.x + m.width && py >= m.y && py < m.y + m.height;
    if (found) *w = m.width, *h = m.height;
  }
  if (monitors) XRRFreeMonitors(monitors);
  return found;
}

}  // namespace

bool StageSize(unsigned long window, int* w, int* h) {
  Display* x = XOpenDisplay(nullptr);
  if (!x) return false;
  bool known = true;
  if (window) {
    IgnoreWindowErrors();  // a window that is not there is said so when it is taken
    XWindowAttributes a;
    known = XGetWindowAttributes(x, static_cast<Window>(window), &a) && a.width > 0 && a.height > 0;
    if (known) *w = a.width, *h = a.height;
  } else if (!MonitorUnderPointer(x, w, h)) {
    *w = DisplayWidth(x, DefaultScreen(x));
    *h = DisplayHeight(x, DefaultScreen(x));
  }
  XCloseDisplay(x);
  return known;
}
