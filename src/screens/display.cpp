// Starting the library (Allegro) and the display, each failure said with its real cause, and the
// windows the library opens named as the program.
#include "display.h"

#include <X11/Xlib.h>
#include <allegro.h>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#include <xalleg.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "geometry.h"
#include "say.h"
#include "scale.h"
#include "stopping.h"
#include "xwindows.h"

namespace {

constexpr int kLeastDesktopDepth = 16;  // bits per pixel of the display the screen is shown on
constexpr const char* kRecordInstead = "--record FILE.gif needs no display";

// The lowest display number with a local X server's socket in dir ("X0" is display :0), or -1.
int LocalDisplay(const char* dir) {
  DIR* d = opendir(dir);
  if (!d) return -1;
  long lowest = -1;
  while (const dirent* e = readdir(d)) {
    char* end = nullptr;
    if (e->d_name[0] != 'X' || e->d_name[1] == '\0') continue;
    const long n = std::strtol(e->d_name + 1, &end, 10);
    if (*end == '\0' && n >= 0 && n < INT_MAX && (lowest < 0 || n < lowest)) lowest = n;
  }
  closedir(d);
  return static_cast<int>(lowest);
}

// allegro_init says nothing of why it failed: the reason is found by asking again.
std::string WhyNoLibrary(int err) {
  if (err == ENOMEM) return "not enough memory";
  if (Display* x = XOpenDisplay(nullptr)) {
    XCloseDisplay(x);
  } else {
    return WhyNoDisplay(std::getenv("DISPLAY"), kXSocketDir);
  }
  if (allegro_error[0]) return allegro_error;
  return "the library did not say why (perhaps too little memory)";
}

// Measured on X: at 8 and 15 bits per pixel the ink shows in the wrong colours, and on a screen
// smaller than 1024x768 part of the writing is cut off. 16 bits and more, and larger screens,
// show it as it is.
std::string DisplayProblem(bool windowed) {
  const int depth = desktop_color_depth();
  int w = 0, h = 0;
  if (depth != 0 && depth < kLeastDesktopDepth)
    return "the display has " + std::to_string(depth) + " bits per pixel; " +
           std::to_string(kLeastDesktopDepth) + " or more are needed";
  if (get_desktop_resolution(&w, &h) == 0 && (w < kScreenW || h < kScreenH))
    return "the display is " + std::to_string(w) + "x" + std::to_string(h) + "; " + ScreenSize() +
           " or more is needed (" + (windowed ? "--windowed --fit" : "--fit") + " fits any size)";
  return "";
}

// Allegro leaves its windows at its own name or unnamed. Its input thread shares the
// connection, hence its lock.
void NameWindows() {
  XLOCK();
  for (Window w : {_xwin.wm_window, _xwin.fs_window})
    if (w) NameWindow(_xwin.display, w);
  XFlush(_xwin.display);
  XUNLOCK();
}

std::string WhyNoMode() {
  if (std::strstr(allegro_error, "grab")) {
    return std::string("another program holds the keyboard or the mouse (perhaps another ") +
           "inkstrip; --windowed needs neither) [" + allegro_error + "]";
  }
  return allegro_error;
}

}  // namespace

std::string WhyNoDisplay(const char* display, const char* socketdir) {
  if (display && *display)
    return "no display: cannot reach the X server at DISPLAY=" + Quoted(display) +
           " (is it running, and may this user use it?); " + kRecordInstead;
  const int local = LocalDisplay(socketdir);
  if (local < 0) return std::string("no display (DISPLAY is not set); ") + kRecordInstead;
  const std::string there = ":" + std::to_string(local);
  return "no display: DISPLAY is not set, but an X server is at " + there + " (DISPLAY=" + there +
         " inkstrip --windowed); " + kRecordInstead;
}

void KeepStandardStreamsOpen() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int opened = open("/dev/null", O_RDWR);
    if (opened >= 0 && opened != fd) close(opened);
  }
}

// Allegro opens the X connection here and never sets an I/O error handler of its own, so
// the program's stays in place from now on.
bool StartLibrary() {
  if (allegro_init() == 0) {
    EndOnLostConnection();
    return true;
  }
  const int err = errno;
  Say("cannot start the Allegro library", WhyNoLibrary(err));
  return false;
}

bool StartMemoryScreen() {
  if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
    Say("cannot start the Allegro library", allegro_error);
    return false;
  }
  set_color_depth(kColorDepth);
  screen = create_bitmap(drawing.w, drawing.h);
  if (!screen) {
    Say("cannot start", "no memory for a " + std::to_string(drawing.w) + "x" +
                            std::to_string(drawing.h) + " memory screen");
    return false;
  }
  clear_to_color(screen, kBlack);
  return true;
}

bool StartDisplay(bool windowed) {
  const std::string what =
      "cannot open a " + ScreenSize() + (windowed ? " window" : " full screen");
  const std::string problem = DisplayProblem(windowed);
  if (!problem.empty()) {
    Say(what, problem);
    return false;
  }
  set_window_title(kTitle);
  set_color_depth(kColorDepth);
  const int card = windowed ? GFX_AUTODETECT_WINDOWED : GFX_AUTODETECT_FULLSCREEN;
  if (set_gfx_mode(card, kScreenW, kScreenH, 0, 0) == 0) {
    NameWindows();
    return true;
  }
  Say(what + " at " + std::to_string(kColorDepth) + " bits per pixel", WhyNoMode());
  return false;
}
