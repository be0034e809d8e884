// What the program's screens share about X: the name its windows go by, a lost connection that
// ends the program cleanly, window ids as screensavers pass them, and the size a screen fills.
#pragma once

// The title and class that taskbars, window rules and "force quit" know the program's windows by.
constexpr const char* kTitle = "inkstrip";

// Xlib's own handling of a lost connection calls exit on whichever thread noticed, usually the
// library's input thread, tearing the screen down under the drawing thread: from here on the
// program's own ends it cleanly instead.
void EndOnLostConnection();

// Errors about a window that another program destroyed under us are ignored, rather than each
// ending the program with a page of text; the window's watcher sees it gone. They are counted, so
// that a request whose failure matters can be checked after a round trip.
void IgnoreWindowErrors();
extern unsigned long xerrors;  // X errors ignored so far

// Names window w as the program on connection x: its title, class and process id.
struct _XDisplay;
void NameWindow(_XDisplay* x, unsigned long w);

// A window id as screensavers pass it: decimal, or hexadecimal after 0x, above 0 and within the
// 32 bits of an X resource id; nothing else, not even a space or a sign.
bool ReadWindowId(const char* text, unsigned long* id);

// The monitor under the pointer, where a full screen of our own opens, as RandR lists the
// monitors: its top left corner and its size.
void MonitorUnderPointer(_XDisplay* x, int* mx, int* my, int* mw, int* mh);

// The size a scaled screen fills: the given window's; as a screensaver (root), the window in
// $XSCREENSAVER_WINDOW's, else the root window's; or with neither the monitor under the
// pointer's. False when there is no display or no such window.
bool SizeToFill(unsigned long window, bool root, int* w, int* h);
