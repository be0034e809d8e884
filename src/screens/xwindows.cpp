// The X connection's handlers, set once for every screen, window ids read strictly, since a
// screensaver's id that is misread would draw into some other program's window, and the size of
// what a scaled screen fills.
#include "xwindows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "stopping.h"

namespace {

constexpr unsigned long long kLargestWindowId = 0xFFFFFFFFull;  // X resource ids are 32 bits
constexpr int kLeastRandrMinor = 5;  // RandR 1.5 tells the monitors apart

int OnLostConnection(Display*) { DisplayLost(); }

int IgnoreXError(Display*, XErrorEvent*) {
  ++xerrors;
  return 0;
}

}  // namespace

unsigned long xerrors = 0;  // global: counted by the X error handler, given no context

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

// Taskbars, window rules and "force quit" tell programs apart by these properties.
void NameWindow(Display* x, unsigned long w) {
  std::string name = kTitle;
  XClassHint hint{name.data(), name.data()};
  XSetClassHint(x, w, &hint);
  XStoreName(x, w, kTitle);
  XChangeProperty(x, w, XInternAtom(x, "_NET_WM_NAME", False), XInternAtom(x, "UTF8_STRING", False),
                  8, PropModeReplace, reinterpret_cast<const unsigned char*>(kTitle),
                  std::strlen(kTitle));
  const long pid = getpid();
  XChangeProperty(x, w, XInternAtom(x, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&pid), 1);
}

// The whole screen where the server cannot tell monitors apart.
void MonitorUnderPointer(Display* x, int* mx, int* my, int* mw, int* mh) {
  const Window root = DefaultRootWindow(x);
  *mx = *my = 0;
  *mw = DisplayWidth(x, DefaultScreen(x));
  *mh = DisplayHeight(x, DefaultScreen(x));
  int event = 0, error = 0, major = 0, minor = 0;
  if (!XRRQueryExtension(x, &event, &error) || !XRRQueryVersion(x, &major, &minor) ||
      (major == 1 && minor < kLeastRandrMinor))
    return;
  Window r, c;
  int px = 0, py = 0, wx = 0, wy = 0;
  unsigned int mask = 0;
  XQueryPointer(x, root, &r, &c, &px, &py, &wx, &wy, &mask);
  int n = 0;
  XRRMonitorInfo* monitors = XRRGetMonitors(x, root, True, &n);
  for (int i = 0; i < n; ++i) {
    const XRRMonitorInfo& m = monitors[i];
    if (px >= m.x && px < m.x + m.width && py >= m.y && py < m.y + m.height)
      *mx = m.x, *my = m.y, *mw = m.width, *mh = m.height;
  }
  if (monitors) XRRFreeMonitors(monitors);
}

bool SizeToFill(unsigned long window, bool root, int* w, int* h) {
  Display* x = XOpenDisplay(nullptr);
  if (!x) return false;
  bool known = true;
  if (root) {
    const char* named = std::getenv("XSCREENSAVER_WINDOW");
    if (!named || !*named || !ReadWindowId(named, &window)) window = DefaultRootWindow(x);
  }
  if (window) {
    IgnoreWindowErrors();  // a window that is not there is said so when it is taken
    XWindowAttributes a;
    known = XGetWindowAttributes(x, static_cast<Window>(window), &a) && a.width > 0 && a.height > 0;
    if (known) *w = a.width, *h = a.height;
  } else {
    int mx = 0, my = 0;
    MonitorUnderPointer(x, &mx, &my, w, h);
  }
  XCloseDisplay(x);
  return known;
}
