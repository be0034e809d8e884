// Showing the memory screen with plain Xlib, as 2D programs on an X desktop do. At most once a
// display frame: the picture already in the window is moved along by the server as far as the
// strip has moved, and only the columns that come into view and the rectangles drawn since are
// made again from the memory screen and put, through shared memory where the server offers it.
#include "present.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>
#include <X11/keysym.h>
#include <allegro.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>

#include "display.h"
#include "drawn.h"
#include "geometry.h"
#include "picture.h"
#include "requests.h"
#include "say.h"
#include "sheet.h"
#include "stopping.h"
#include "stroke.h"
#include "surface.h"
#include "xwindows.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kFallbackHz = 60;  // display frames a second when the display does not say
// Twice the frames a second a paced pen needs to be seen moving smoothly; more is only spent.
constexpr int kMostHz = 30;
constexpr int kShowingShare = 3;  // showing takes at most one part in this of the time
constexpr int kBandRows = 64;     // rows of the picture made between looks at a signal

Display* x = nullptr;
Window win = 0;
bool own = false;  // a window of our own rather than a given one
bool takeinput = false;
bool gone = false;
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
bool whole = true;  // the whole window is to be made again: shown first, resized or uncovered

Clock::duration frame{0};
Clock::duration showing{0};  // what the last showing took
Clock::time_point shown{};   // the clock's epoch: long ago
bool pending = false;        // the screen changed since it was last shown

bool Connect(const std::string& what) {
  IgnoreWindowErrors();
  x = XOpenDisplay(nullptr);
  if (!x) Say(what, WhyNoDisplay(std::getenv("DISPLAY"), kXSocketDir));
  return x != nullptr;
}

bool SameBox(const Box& a, const Box& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

Box MonitorUnderPointer() {
  Box found{};
  ::MonitorUnderPointer(x, &found.x, &found.y, &found.w, &found.h);
  return found;
}

void AskFullScreen() {
  const Atom full = XInternAtom(x, "_NET_WM_STATE_FULLSCREEN", False);
  XChangeProperty(x, win, XInternAtom(x, "_NET_WM_STATE", False), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&full), 1);
}

void HideCursor() {
  static char none[1] = {0};
  const Pixmap blank = XCreateBitmapFromData(x, win, none, 1, 1);
  XColor black{};
  const Cursor cursor = XCreatePixmapCursor(x, blank, blank, &black, &black, 0, 0);
  XDefineCursor(x, win, cursor);
  XFreeCursor(x, cursor);
  XFreePixmap(x, blank);
}

// The paper as a pixel of the window's visual: what lies outside the picture.
unsigned long PaperPixel() {
  Pixels p;
  p.red = visual->red_mask;
  p.green = visual->green_mask;
  p.blue = visual->blue_mask;
  return WindowPixel(paper, p);
}

// Where the window is asked to stand, before any window manager has its say.
void HintPlace(const Box& at) {
  XSizeHints* size = XAllocSizeHints();
  XWMHints* wm = XAllocWMHints();
  if (size) {
    size->flags = PPosition | PSize;
    size->x = at.x;
    size->y = at.y;
    size->width = at.w;
    size->height = at.h;
    XSetWMNormalHints(x, win, size);
    XFree(size);
  }
  if (wm) {
    wm->flags = InputHint | StateHint;
    wm->input = True;
    wm->initial_state = NormalState;
    XSetWMHints(x, win, wm);
    XFree(wm);
  }
}

// A full screen covers the monitor under the pointer from the start, so that it is whole under
// no window manager at all; with one, it is also asked for as an EWMH full screen.
bool OpenOwnWindow(bool windowed) {
  const int s = DefaultScreen(x);
  const Box monitor = MonitorUnderPointer();
  Box at = monitor;
  if (windowed)
    at = {monitor.x + (monitor.w - kScreenW) / 2, monitor.y + (monitor.h - kScreenH) / 2, kScreenW,
          kScreenH};
  visual = DefaultVisual(x, s);
  depth = DefaultDepth(x, s);
  XSetWindowAttributes a{};
  a.background_pixel = PaperPixel();
  a.event_mask = ExposureMask | StructureNotifyMask | ButtonPressMask | KeyPressMask;
  win = XCreateWindow(x, RootWindow(x, s), at.x, at.y, at.w, at.h, 0, CopyFromParent, InputOutput,
                      CopyFromParent, CWBackPixel | CWEventMask, &a);
  winw = at.w;
  winh = at.h;
  own = true;
  takeinput = true;
  NameWindow(x, win);
  closing = XInternAtom(x, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(x, win, &closing, 1);
  HintPlace(at);
  if (!windowed) {
    AskFullScreen();
    HideCursor();
  }
  XMapRaised(x, win);
  return true;
}

// Watched before anything else, so that its end cannot slip by unseen. Its owner keeps its input.
bool TakeGivenWindow(unsigned long id, const std::string& what) {
  win = static_cast<Window>(id);
  XSelectInput(x, win, StructureNotifyMask | ExposureMask);
  XWindowAttributes a;
  if (!XGetWindowAttributes(x, win, &a)) {
    Say(what, "there is no such window");
    return false;
  }
  visual = a.visual;
  depth = a.depth;
  mapped = a.map_state != IsUnmapped;
  winw = a.width;
  winh = a.height;
  return true;
}

bool TrueColour(const std::string& what) {
  if (visual && (visual->c_class == TrueColor || visual->c_class == DirectColor)) return true;
  Say(what, "its visual has no true colour, which the writing needs");
  return false;
}

void TakeFrameRate() {
  int hz = kFallbackHz;
  int event = 0, error = 0;
  if (XRRQueryExtension(x, &event, &error)) {
    XRRScreenConfiguration* c = XRRGetScreenInfo(x, DefaultRootWindow(x));
    if (c) {
      if (XRRConfigCurrentRate(c) > 0) hz = XRRConfigCurrentRate(c);
      XRRFreeScreenConfigInfo(c);
    }
  }
  frame = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(1.0 / std::min(hz, kMostHz)));
}

void TakeEvent(XEvent& e) {
  switch (e.type) {
    case Expose:
    case GraphicsExpose:  // the server could not move part of the picture: it was covered
      whole = true;
      pending = true;
      break;
    case ConfigureNotify:
      if (e.xconfigure.window != win) break;
      winw = e.xconfigure.width;
      winh = e.xconfigure.height;
      pending = true;
      break;
    case MapNotify:
      mapped = e.xmap.window == win || mapped;
      break;
    case UnmapNotify:
      mapped = mapped && e.xunmap.window != win;
      break;
    case DestroyNotify:
      if (e.xdestroywindow.window == win) gone = true;
      break;
    case ButtonPress:
      if (takeinput) pressed = 1;
      break;
    case KeyPress:
      if (takeinput && XLookupKeysym(&e.xkey, 0) == XK_Escape) quitasked = 1;
      break;
    case ClientMessage:
      if (takeinput && static_cast<Atom>(e.xclient.data.l[0]) == closing) quitasked = 1;
      break;
  }
}

void ReadEvents() {
  while (XPending(x)) {
    XEvent e;
    XNextEvent(x, &e);
    TakeEvent(e);
  }
  if (gone) quitasked = 1;
}

// The picture's place and its image follow the window's size and the screen's. Without memory
// for the image the window stays black until its next size.
void Relayout() {
  const Box b = Letterbox(screen->w, screen->h, winw, winh);
  if (made == screen && madew == screen->w && madeh == screen->h && SameBox(b, box)) return;
  made = screen;
  madew = screen->w;
  madeh = screen->h;
  box = b;
  whole = true;
  if (box.w > 0 && !MakeSurface(x, visual, depth, box.w, box.h)) box = {0, 0, 0, 0};
}

// A window resized to another shape than the screen's shows the paper beside the picture.
void FillBars() {
  XSetForeground(x, gc, PaperPixel());
  XFillRectangle(x, win, gc, 0, 0, winw, box.y);
  XFillRectangle(x, win, gc, 0, box.y + box.h, winw, winh - box.y - box.h);
  XFillRectangle(x, win, gc, 0, box.y, box.x, box.h);
  XFillRectangle(x, win, gc, box.x + box.w, box.y, winw - box.x - box.w, box.h);
}

// A band of rows at a time, given up when a stop signal comes, as the program then ends: a 4K
// picture made whole takes tens of milliseconds on a busy machine.
void MakeAgain(const Box& r) {
  for (int y = r.y; y < r.y + r.h && !stopsignal; y += kBandRows) {
    const Box band{r.x, y, r.w, std::min(kBandRows, r.y + r.h - y)};
    DrawPicture(screen, view, band, SurfacePixels());
    PutSurface(x, win, gc, band, box.x, box.y);
  }
}

// What the picture already shows is moved left by the server as far as the strip has moved,
// scaled; the columns that come into view, and every area drawn since, are made again.
void ShowFrame() {
  Relayout();
  StripArea drawn[kDrawnAreas];
  const int areas = TakeDrawn(drawn);
  if (box.w <= 0) return FillBars();
  const View now = ViewAt(Scale(box, screen->w, screen->h), shifted);
  const Update u =
      whole ? WholeUpdate(box.w, box.h) : PlanUpdate(view, now, drawn, areas, box.w, box.h);
  AwaitSurface(x);
  if (u.whole) FillBars();
  if (u.moved > 0)
    XCopyArea(x, win, win, gc, box.x + u.moved, box.y, box.w - u.moved, box.h, box.x, box.y);
  view = now;
  whole = false;
  for (int i = 0; i < u.count; ++i) MakeAgain(u.made[i]);
}

// At most once a display frame, and never more than a third of the time: where showing is slow
// the writing goes on at its pace and is shown less often. A window seen destroyed is drawn
// into no more, and one unmapped is not drawn into until it is mapped again, when its exposure
// has it made whole. Once a stop signal has come nothing more is shown: the program is ending.
void ShowIfDue() {
  if (!pending || gone || !mapped || stopsignal) return;
  const Clock::time_point now = Clock::now();
  if (now - shown < std::max(frame, kShowingShare * showing)) return;
  ShowFrame();
  XFlush(x);
  shown = now;
  showing = Clock::now() - now;
  pending = false;
}

// The window in $XSCREENSAVER_WINDOW, or 0 when there is none: the root window then.
bool ScreensaverWindow(unsigned long* id) {
  *id = 0;
  const char* named = std::getenv("XSCREENSAVER_WINDOW");
  if (!named || !*named || ReadWindowId(named, id)) return true;
  Say("cannot draw into $XSCREENSAVER_WINDOW", Quoted(named) + " is not a window id");
  return false;
}

// A window is named as it was given, on the command line or by the screensaver.
std::string WhatFails(const Stage& stage, unsigned long given) {
  if (stage.window) return "cannot draw into window " + Quoted(stage.windowname);
  if (given) return "cannot draw into window " + Quoted(std::getenv("XSCREENSAVER_WINDOW"));
  if (stage.root) return "cannot draw into the root window";
  return stage.windowed ? "cannot open a window" : "cannot open a full screen";
}

}  // namespace

bool TakesInput(const Stage& stage) { return !stage.root && stage.window == 0; }

bool StartShowing(const Stage& stage) {
  gone = false;
  mapped = false;
  pending = true;
  whole = true;
  made = nullptr;
  box = {0, 0, 0, 0};
  shown = Clock::time_point{};
  unsigned long given = stage.window;
  if (stage.root && !ScreensaverWindow(&given)) return false;
  const std::string what = WhatFails(stage, given);
  if (!Connect(what)) return false;
  EndOnLostConnection();
  if (stage.root && !given) given = DefaultRootWindow(x);
  const bool opened = given ? TakeGivenWindow(given, what) : OpenOwnWindow(stage.windowed);
  if (!opened || !TrueColour(what)) return false;
  gc = XCreateGC(x, win, 0, nullptr);
  TakeFrameRate();
  NoteDrawing(screen);
  XFlush(x);
  return true;
}

void StageSize(int* w, int* h) {
  *w = winw;
  *h = winh;
}

void ShowChanges() {
  pending = true;
  ShowIfDue();
}

void LookAtWindow() {
  ReadEvents();
  ShowIfDue();
}

bool WindowGone() { return gone; }

// Ended by a signal, the program goes at once: its window, image and connection go with it,
// rather than after the X server has caught up with all it was sent, which takes a busy server
// tens of milliseconds at 4K.
void StopShowing() {
  NoteDrawing(nullptr);
  if (stopsignal) return;
  if (x) {
    DropSurface(x);
    if (gc) XFreeGC(x, gc);
    if (own && win) XDestroyWindow(x, win);
    XCloseDisplay(x);
  }
  x = nullptr;
  gc = nullptr;
  win = 0;
  own = false;
  takeinput = false;
}
