// The picture's pixels on their way to the X server: an image of the picture's size in the
// window's pixel format, in memory shared with the server where it takes that (MIT-SHM), so that
// a rectangle is put by reference; else sent over the connection.
#pragma once

#include <X11/Xlib.h>

#include "picture.h"

// Makes the image for a picture w x h shown in a window of this visual and depth. False when
// there is no memory for it.
bool MakeSurface(Display* x, Visual* visual, int depth, int w, int h);

// The image's pixels, to be written only after AwaitSurface.
Pixels SurfacePixels();

// Waits until the server has read every rectangle put, so that the pixels may be written again.
void AwaitSurface(Display* x);

// Puts rectangle r of the image at (left + r.x, top + r.y) of the drawable.
void PutSurface(Display* x, Drawable d, GC gc, const Box& r, int left, int top);

// Whether the image is shared with the server.
bool SurfaceShared();

void DropSurface(Display* x);
