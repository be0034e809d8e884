// The image in shared memory or in our own. A shared segment is marked for removal as soon as the
// server has attached it, so it goes with the program however the program ends; the server keeps
// its own mapping until it has done with the segment, so ours may go at once.
#include "surface.h"

#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstdlib>

#include "xwindows.h"

namespace {

constexpr int kOwnerOnly = 0600;  // permissions of the shared segment
constexpr int kRowAlignBits = 32;

XImage* image = nullptr;
XShmSegmentInfo segment{};
bool shared = false;
bool inflight = false;  // a shared rectangle was put and may not have been read yet

char* const kNotAttached = reinterpret_cast<char*>(-1);

// A server that cannot reach our memory (over a network) refuses the attach with an error,
// which only a round trip brings back.
bool Attach(Display* x) {
  const unsigned long before = xerrors;
  if (!XShmAttach(x, &segment)) return false;
  XSync(x, False);
  return xerrors == before;
}

void FreeImage() {
  if (!image) return;
  if (shared) image->data = nullptr;  // not ours to free: shmdt has it
  XDestroyImage(image);
  image = nullptr;
}

bool MakeShared(Display* x, Visual* visual, int depth, int w, int h) {
  if (!XShmQueryExtension(x)) return false;
  image = XShmCreateImage(x, visual, depth, ZPixmap, nullptr, &segment, w, h);
  if (!image) return false;
  shared = true;
  segment.shmid =
      shmget(IPC_PRIVATE, static_cast<size_t>(image->bytes_per_line) * h, IPC_CREAT | kOwnerOnly);
  segment.shmaddr =
      segment.shmid < 0 ? kNotAttached : static_cast<char*>(shmat(segment.shmid, nullptr, 0));
  segment.readOnly = True;
  image->data = segment.shmaddr;
  const bool attached = segment.shmaddr != kNotAttached && Attach(x);
  if (segment.shmid >= 0) shmctl(segment.shmid, IPC_RMID, nullptr);
  if (attached) return true;
  if (segment.shmaddr != kNotAttached) shmdt(segment.shmaddr);
  FreeImage();
  shared = false;
  return false;
}

bool MakePlain(Display* x, Visual* visual, int depth, int w, int h) {
  image = XCreateImage(x, visual, depth, ZPixmap, 0, nullptr, w, h, kRowAlignBits, 0);
  if (!image) return false;
  image->data = static_cast<char*>(std::malloc(static_cast<size_t>(image->bytes_per_line) * h));
  if (image->data) return true;
  FreeImage();
  return false;
}

}  // namespace

bool MakeSurface(Display* x, Visual* visual, int depth, int w, int h) {
  DropSurface(x);
  return MakeShared(x, visual, depth, w, h) || MakePlain(x, visual, depth, w, h);
}

Pixels SurfacePixels() {
  Pixels p;
  p.data = image->data;
  p.pitch = image->bytes_per_line;
  p.bytes = image->bits_per_pixel / 8;
  p.msbfirst = image->byte_order == MSBFirst;
  p.red = image->red_mask;
  p.green = image->green_mask;
  p.blue = image->blue_mask;
  return p;
}

void AwaitSurface(Display* x) {
  if (inflight) XSync(x, False);
  inflight = false;
}

void PutSurface(Display* x, Drawable d, GC gc, const Box& r, int left, int top) {
  if (r.w <= 0 || r.h <= 0) return;
  if (shared) {
    XShmPutImage(x, d, gc, image, r.x, r.y, left + r.x, top + r.y, r.w, r.h, False);
    inflight = true;
  } else {
    XPutImage(x, d, gc, image, r.x, r.y, left + r.x, top + r.y, r.w, r.h);
  }
}

bool SurfaceShared() { return shared; }

void DropSurface(Display* x) {
  if (!image) return;
  if (shared) {
    XShmDetach(x, &segment);
    shmdt(segment.shmaddr);
  }
  FreeImage();
  shared = false;
  inflight = false;
}
