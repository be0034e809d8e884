// The image in shared memory or in our own. A shared segment is marked for removal as soon as the
// server has attached it, so it goes with the program however the program ends; the server keeps
// its own mapping until it has done with the segment, so ours may go at once.
#include "surface.h"

#include <X11/Xutil.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstdlib>

#include "xwindows.h"

namespace {

constexpr int kOwnerOnly = 0600;  // permissions of the shared segment
constexpr int kRowAlignBits = 32;

char* const kNotAttached = reinterpret_cast<char*>(-1);

// A server that cannot reach our memory (over a network) refuses the attach with an error,
// which only a round trip brings back.
bool Attach(Surface* s, Display* x) {
  const unsigned long before = xerrors;
  if (!XShmAttach(x, &s->segment)) return false;
  XSync(x, False);
  return xerrors == before;
}

void FreeImage(Surface* s) {
  if (!s->image) return;
  if (s->shared) s->image->data = nullptr;  // not ours to free: shmdt has it
  XDestroyImage(s->image);
  s->image = nullptr;
}

bool MakeShared(Surface* s, Display* x, Visual* visual, int depth, int w, int h) {
  if (!XShmQueryExtension(x)) return false;
  XShmSegmentInfo& segment = s->segment;
  s->image = XShmCreateImage(x, visual, depth, ZPixmap, nullptr, &segment, w, h);
  if (!s->image) return false;
  s->shared = true;
  segment.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(s->image->bytes_per_line) * h,
                         IPC_CREAT | kOwnerOnly);
  segment.shmaddr =
      segment.shmid < 0 ? kNotAttached : static_cast<char*>(shmat(segment.shmid, nullptr, 0));
  segment.readOnly = True;
  s->image->data = segment.shmaddr;
  const bool attached = segment.shmaddr != kNotAttached && Attach(s, x);
  if (segment.shmid >= 0) shmctl(segment.shmid, IPC_RMID, nullptr);
  if (attached) return true;
  if (segment.shmaddr != kNotAttached) shmdt(segment.shmaddr);
  FreeImage(s);
  s->shared = false;
  return false;
}

bool MakePlain(Surface* s, Display* x, Visual* visual, int depth, int w, int h) {
  s->image = XCreateImage(x, visual, depth, ZPixmap, 0, nullptr, w, h, kRowAlignBits, 0);
  if (!s->image) return false;
  s->image->data =
      static_cast<char*>(std::malloc(static_cast<size_t>(s->image->bytes_per_line) * h));
  if (s->image->data) return true;
  FreeImage(s);
  return false;
}

}  // namespace

bool MakeSurface(Surface* s, Display* x, Visual* visual, int depth, int w, int h) {
  DropSurface(s, x);
  return MakeShared(s, x, visual, depth, w, h) || MakePlain(s, x, visual, depth, w, h);
}

Pixels SurfacePixels(const Surface& s) {
  const XImage* image = s.image;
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

void AwaitSurface(Surface* s, Display* x) {
  if (s->inflight) XSync(x, False);
  s->inflight = false;
}

void PutSurface(Surface* s, Display* x, Drawable d, GC gc, const Box& r, int left, int top) {
  if (r.w <= 0 || r.h <= 0) return;
  if (s->shared) {
    XShmPutImage(x, d, gc, s->image, r.x, r.y, left + r.x, top + r.y, r.w, r.h, False);
    s->inflight = true;
  } else {
    XPutImage(x, d, gc, s->image, r.x, r.y, left + r.x, top + r.y, r.w, r.h);
  }
}

void DropSurface(Surface* s, Display* x) {
  if (!s->image) return;
  if (s->shared) {
    XShmDetach(x, &s->segment);
    shmdt(s->segment.shmaddr);
  }
  FreeImage(s);
  s->shared = false;
  s->inflight = false;
}
