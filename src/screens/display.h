// The library (Allegro) and the display: started with messages that name the real cause, as a full
// screen or as a window, with the X connection watched so that losing it ends the program
// cleanly, and with no message ever written into that connection.
#pragma once

#include <string>

// First thing of all: a standard stream closed at start is opened on /dev/null, so that the X
// connection can never take descriptor 0, 1 or 2 and a message can never go into it.
void KeepStandardStreamsOpen();

// Where local X servers keep their sockets, X0 for display :0.
constexpr const char* kXSocketDir = "/tmp/.X11-unix";

// Why no X display can be reached, given $DISPLAY (nullptr when unset), with the way out: a
// recording needs none, and an X server whose socket is in socketdir can be named in DISPLAY.
std::string WhyNoDisplay(const char* display, const char* socketdir);

// allegro_init, with the reason when it fails. Takes over the X connection's I/O errors.
bool StartLibrary();

// Allegro with no system driver and a black memory screen at 32 bits per pixel, of the drawing's
// size (1024x768 unless scaled), for a recording or a scaled screen: no display is opened and no
// X call is made. Says why not on stderr.
bool StartMemoryScreen();

// Checks the display and opens 1024x768 at 32 bits per pixel, full screen or in a window.
bool StartDisplay(bool windowed);
