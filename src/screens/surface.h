// The picture's pixels on their way to the X server: an image of the picture's size in the
// window's pixel format, in memory shared with the server where it takes that (MIT-SHM), so that
// a rectangle is put by reference; else sent over the connection.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include "picture.h"

// One picture's image, shared with the server or not, owned by the showing that puts it.
struct Surface {
  XImage* image = nullptr;
  XShmSegmentInfo segment{};
  bool shared = false;
  bool inflight = false;  // a shared rectangle was put and may not have been read yet
};

// Makes the image for a picture w x h shown in a window of this visual and depth, in place of
// the one before. False when there is no memory for it.
bool MakeSurface(Surface* s, Display* x, Visual* visual, int depth, int w, int h);

// The image's pixels, to be written only after AwaitSurface.
Pixels SurfacePixels(const Surface& s);

// Waits until the server has read every rectangle put, so that the pixels may be written again.
void AwaitSurface(Surface* s, Display* x);

// Puts rectangle r of the image at (left + r.x, top + r.y) of the drawable.
void PutSurface(Surface* s, Display* x, Drawable d, GC gc, const Box& r, int left, int top);

void DropSurface(Surface* s, Display* x);
