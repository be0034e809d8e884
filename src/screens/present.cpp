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

using Clock = Showing::Clock;

constexpr int kFallbackHz = 60;  // display frames a second when the display does not say
// Twice the frames a second a paced pen needs to be seen moving smoothly; more is only spent.
constexpr int kMostHz = 30;
constexpr int kShowingShare = 3;  // showing takes at most one part in this of the time
constexpr int kBandRows = 64;     // rows of the picture made between looks at a signal

bool Connect(Showing* s, const std::string& what) {
  IgnoreWindowErrors();
  s->x = XOpenDisplay(nullptr);
  if (!s->x) Say(what, WhyNoDisplay(std::getenv("DISPLAY"), kXSocketDir));
  return s->x != nullptr;
}

bool SameBox(const Box& a, const Box& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

Box MonitorUnderPointer(Display* x) {
  Box found{};
  ::MonitorUnderPointer(x, &found.x, &found.y, &found.w, &found.h);
  return found;
}

void AskFullScreen(const Showing& s) {
  const Atom full = XInternAtom(s.x, "_NET_WM_STATE_FULLSCREEN", False);
  XChangeProperty(s.x, s.win, XInternAtom(s.x, "_NET_WM_STATE", False), XA_ATOM, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(&full), 1);
}

void HideCursor(const Showing& s) {
  static char none[1] = {0};
  const Pixmap blank = XCreateBitmapFromData(s.x, s.win, none, 1, 1);
  XColor black{};
  const Cursor cursor = XCreatePixmapCursor(s.x, blank, blank, &black, &black, 0, 0);
  XDefineCursor(s.x, s.win, cursor);
  XFreeCursor(s.x, cursor);
  XFreePixmap(s.x, blank);
}

// The paper as a pixel of the window's visual: what lies outside the picture.
unsigned long PaperPixel(const Visual* visual) {
  Pixels p;
  p.red = visual->red_mask;
  p.green = visual->green_mask;
  p.blue = visual->blue_mask;
  return WindowPixel(paper, p);
}

// Where the window is asked to stand, before any window manager has its say.
void HintPlace(const Showing& s, const Box& at) {
  XSizeHints* size = XAllocSizeHints();
  XWMHints* wm = XAllocWMHints();
  if (size) {
    size->flags = PPosition | PSize;
    size->x = at.x;
    size->y = at.y;
    size->width = at.w;
    size->height = at.h;
    XSetWMNormalHints(s.x, s.win, size);
    XFree(size);
  }
  if (wm) {
    wm->flags = InputHint | StateHint;
    wm->input = True;
    wm->initial_state = NormalState;
    XSetWMHints(s.x, s.win, wm);
    XFree(wm);
  }
}

// A full screen covers the monitor under the pointer from the start, so that it is whole under
// no window manager at all; with one, it is also asked for as an EWMH full screen.
bool OpenOwnWindow(Showing* s, bool windowed) {
  Display* x = s->x;
  const int number = DefaultScreen(x);
  const Box monitor = MonitorUnderPointer(x);
  Box at = monitor;
  if (windowed)
    at = {monitor.x + (monitor.w - kScreenW) / 2, monitor.y + (monitor.h - kScreenH) / 2, kScreenW,
          kScreenH};
  s->visual = DefaultVisual(x, number);
  s->depth = DefaultDepth(x, number);
  XSetWindowAttributes a{};
  a.background_pixel = PaperPixel(s->visual);
  a.event_mask = ExposureMask | StructureNotifyMask | ButtonPressMask | KeyPressMask;
  s->win = XCreateWindow(x, RootWindow(x, number), at.x, at.y, at.w, at.h, 0, CopyFromParent,
                         InputOutput, CopyFromParent, CWBackPixel | CWEventMask, &a);
  s->winw = at.w;
  s->winh = at.h;
  s->own = true;
  NameWindow(x, s->win);
  s->closing = XInternAtom(x, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(x, s->win, &s->closing, 1);
  HintPlace(*s, at);
  if (!windowed) {
    AskFullScreen(*s);
    HideCursor(*s);
  }
  XMapRaised(x, s->win);
  return true;
}

// Watched before anything else, so that its end cannot slip by unseen. Its owner keeps its input.
bool TakeGivenWindow(Showing* s, unsigned long id, const std::string& what) {
  s->win = static_cast<Window>(id);
  XSelectInput(s->x, s->win, StructureNotifyMask | ExposureMask);
  XWindowAttributes a;
  if (!XGetWindowAttributes(s->x, s->win, &a)) {
    Say(what, "there is no such window");
    return false;
  }
  s->visual = a.visual;
  s->depth = a.depth;
  s->mapped = a.map_state != IsUnmapped;
  s->winw = a.width;
  s->winh = a.height;
  return true;
}

bool TrueColour(const Visual* visual, const std::string& what) {
  if (visual && (visual->c_class == TrueColor || visual->c_class == DirectColor)) return true;
  Say(what, "its visual has no true colour, which the writing needs");
  return false;
}

Clock::duration FrameTime(Display* x) {
  int hz = kFallbackHz;
  int event = 0, error = 0;
  if (XRRQueryExtension(x, &event, &error)) {
    XRRScreenConfiguration* c = XRRGetScreenInfo(x, DefaultRootWindow(x));
    if (c) {
      if (XRRConfigCurrentRate(c) > 0) hz = XRRConfigCurrentRate(c);
      XRRFreeScreenConfigInfo(c);
    }
  }
  return std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(1.0 / std::min(hz, kMostHz)));
}

void TakeEvent(Showing* s, XEvent& e) {
  switch (e.type) {
    case Expose:
    case GraphicsExpose:  // the server could not move part of the picture: it was covered
      s->whole = true;
      s->pending = true;
      break;
    case ConfigureNotify:
      if (e.xconfigure.window != s->win) break;
      s->winw = e.xconfigure.width;
      s->winh = e.xconfigure.height;
      s->pending = true;
      break;
    case MapNotify:
      s->mapped = e.xmap.window == s->win || s->mapped;
      break;
    case UnmapNotify:
      s->mapped = s->mapped && e.xunmap.window != s->win;
      break;
    case DestroyNotify:
      if (e.xdestroywindow.window == s->win) s->gone = true;
      break;
    case ButtonPress:
      if (s->own) requests.pressed = 1;
      break;
    case KeyPress:
      if (s->own && XLookupKeysym(&e.xkey, 0) == XK_Escape) requests.quitasked = 1;
      break;
    case ClientMessage:
      if (s->own && static_cast<Atom>(e.xclient.data.l[0]) == s->closing) requests.quitasked = 1;
      break;
  }
}

void ReadEvents(Showing* s) {
  while (XPending(s->x)) {
    XEvent e;
    XNextEvent(s->x, &e);
    TakeEvent(s, e);
  }
  if (s->gone) requests.quitasked = 1;
}

// The picture's place and its image follow the window's size and the screen's. Without memory
// for the image the window stays black until its next size.
void Relayout(Showing* s) {
  const Box b = Letterbox(screen->w, screen->h, s->winw, s->winh);
  if (s->made == screen && s->madew == screen->w && s->madeh == screen->h && SameBox(b, s->box))
    return;
  s->made = screen;
  s->madew = screen->w;
  s->madeh = screen->h;
  s->box = b;
  s->whole = true;
  if (s->box.w > 0 && !MakeSurface(&s->surface, s->x, s->visual, s->depth, s->box.w, s->box.h))
    s->box = {0, 0, 0, 0};
}

// A window resized to another shape than the screen's shows the paper beside the picture.
void FillBars(const Showing& s) {
  const Box& box = s.box;
  XSetForeground(s.x, s.gc, PaperPixel(s.visual));
  XFillRectangle(s.x, s.win, s.gc, 0, 0, s.winw, box.y);
  XFillRectangle(s.x, s.win, s.gc, 0, box.y + box.h, s.winw, s.winh - box.y - box.h);
  XFillRectangle(s.x, s.win, s.gc, 0, box.y, box.x, box.h);
  XFillRectangle(s.x, s.win, s.gc, box.x + box.w, box.y, s.winw - box.x - box.w, box.h);
}

// A band of rows at a time, given up when a stop signal comes, as the program then ends: a 4K
// picture made whole takes tens of milliseconds on a busy machine.
void MakeAgain(Showing* s, const Box& r) {
  for (int y = r.y; y < r.y + r.h && !stopsignal; y += kBandRows) {
    const Box band{r.x, y, r.w, std::min(kBandRows, r.y + r.h - y)};
    DrawPicture(screen, s->view, band, SurfacePixels(s->surface));
    PutSurface(&s->surface, s->x, s->win, s->gc, band, s->box.x, s->box.y);
  }
}

// What the picture already shows is moved left by the server as far as the strip has moved,
// scaled; the columns that come into view, and every area drawn since, are made again.
void ShowFrame(Showing* s) {
  Relayout(s);
  StripArea drawn[kDrawnAreas];
  const int areas = TakeDrawn(&s->drawn, drawn);
  const Box& box = s->box;
  if (box.w <= 0) return FillBars(*s);
  const View now = ViewAt(Scale(box, screen->w, screen->h), Shifted(s->drawn));
  const Update u =
      s->whole ? WholeUpdate(box.w, box.h) : PlanUpdate(s->view, now, drawn, areas, box.w, box.h);
  AwaitSurface(&s->surface, s->x);
  if (u.whole) FillBars(*s);
  if (u.moved > 0)
    XCopyArea(s->x, s->win, s->win, s->gc, box.x + u.moved, box.y, box.w - u.moved, box.h, box.x,
              box.y);
  s->view = now;
  s->whole = false;
  for (int i = 0; i < u.count; ++i) MakeAgain(s, u.made[i]);
}

// At most once a display frame, and never more than a third of the time: where showing is slow
// the writing goes on at its pace and is shown less often. A window seen destroyed is drawn
// into no more, and one unmapped is not drawn into until it is mapped again, when its exposure
// has it made whole. Once a stop signal has come nothing more is shown: the program is ending.
void ShowIfDue(Showing* s) {
  if (!s->pending || s->gone || !s->mapped || stopsignal) return;
  const Clock::time_point now = Clock::now();
  if (now - s->shown < std::max(s->frame, kShowingShare * s->took)) return;
  ShowFrame(s);
  XFlush(s->x);
  s->shown = now;
  s->took = Clock::now() - now;
  s->pending = false;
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

bool StartShowing(const Stage& stage, Showing* s) {
  unsigned long given = stage.window;
  if (stage.root && !ScreensaverWindow(&given)) return false;
  const std::string what = WhatFails(stage, given);
  if (!Connect(s, what)) return false;
  EndOnLostConnection();
  if (stage.root && !given) given = DefaultRootWindow(s->x);
  const bool opened = given ? TakeGivenWindow(s, given, what) : OpenOwnWindow(s, stage.windowed);
  if (!opened || !TrueColour(s->visual, what)) return false;
  s->gc = XCreateGC(s->x, s->win, 0, nullptr);
  s->frame = FrameTime(s->x);
  NoteDrawing(&s->drawn, screen);
  XFlush(s->x);
  return true;
}

void ShowChanges(Showing* s) {
  s->pending = true;
  ShowIfDue(s);
}

void LookAtWindow(Showing* s) {
  ReadEvents(s);
  ShowIfDue(s);
}

// Ended by a signal, the program goes at once: its window, image and connection go with it,
// rather than after the X server has caught up with all it was sent, which takes a busy server
// tens of milliseconds at 4K.
void StopShowing(Showing* s) {
  NoteDrawing(&s->drawn, nullptr);
  if (stopsignal) return;
  if (s->x) {
    DropSurface(&s->surface, s->x);
    if (s->gc) XFreeGC(s->x, s->gc);
    if (s->own && s->win) XDestroyWindow(s->x, s->win);
    XCloseDisplay(s->x);
  }
  s->x = nullptr;
  s->gc = nullptr;
  s->win = 0;
  s->own = false;
}
