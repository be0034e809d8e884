// The pen: relative curve commands in sixths of a pixel become absolute control points, drawn k
// times as large on a screen of another scale, where the strip stands on it.
#include "pen.h"

#include "scale.h"
#include "stroke.h"

int x = 0, y = 0;
int lastcx = 0, lastcy = 0;

namespace {

constexpr int kScriptScale = 6;  // script units per screen pixel

// The pen's point and last control point again in the script's units, unrounded: a screen k
// times as large draws the curves from these, so that the rounding of the default strip's pixels
// is not drawn k times as large as well, nor carried from curve to curve. Global beside x and y,
// of which they are the same point, moved by the same calls.
struct Unrounded {
  int x = 0, y = 0, lastcx = 0, lastcy = 0;
} unrounded;

// C++ integer division truncates toward zero, which is what the script's numbers were made for:
// -141 / 6 is -23, and the rounding of each end point carries into the next curve.
int Scaled(int offset) { return offset / kScriptScale; }

// Draws the curve whose start is the pen and whose other three points are given, in pixels and
// in the script's units, then walks the pen to its end whether or not anything was drawn.
void Curve(const int p[6], const int fine[6], int samples = kSamples, int hold = 0) {
  int points[8] = {x, y, p[0], p[1], p[2], p[3], p[4], p[5]};
  if (!Unscaled()) {
    const int from[8] = {unrounded.x, unrounded.y, fine[0], fine[1],
                         fine[2],     fine[3],     fine[4], fine[5]};
    for (int i = 0; i < 8; ++i) points[i] = ScaledPixels(from[i], kScriptScale);
  }
  for (int i = 0; i < 8; i += 2) {
    points[i] += StripLeft();
    points[i + 1] += StripTop();
  }
  Bezier(points, samples, hold);
  Moveto(p[4], p[5]);
  unrounded.x = fine[4];
  unrounded.y = fine[5];
  lastcx = p[2];
  lastcy = p[3];
  unrounded.lastcx = fine[2];
  unrounded.lastcy = fine[3];
}

}  // namespace

void Moveto(int nx, int ny) {
  x = nx;
  y = ny;
  unrounded.x = nx * kScriptScale;
  unrounded.y = ny * kScriptScale;
}

void Cproc(int dx1, int dy1, int dx2, int dy2, int dx, int dy) {
  const int p[6] = {x + Scaled(dx1), y + Scaled(dy1), x + Scaled(dx2),
                    y + Scaled(dy2), x + Scaled(dx),  y + Scaled(dy)};
  const int fine[6] = {unrounded.x + dx1, unrounded.y + dy1, unrounded.x + dx2,
                       unrounded.y + dy2, unrounded.x + dx,  unrounded.y + dy};
  Curve(p, fine);
}

// The first control point mirrors the last curve's second one through the pen, so the two
// curves meet without a corner.
void Sproc(int dx2, int dy2, int dx, int dy) {
  const int p[6] = {x - lastcx + x,  y - lastcy + y, x + Scaled(dx2),
                    y + Scaled(dy2), x + Scaled(dx), y + Scaled(dy)};
  const int fine[6] = {unrounded.x - unrounded.lastcx + unrounded.x,
                       unrounded.y - unrounded.lastcy + unrounded.y,
                       unrounded.x + dx2,
                       unrounded.y + dy2,
                       unrounded.x + dx,
                       unrounded.y + dy};
  Curve(p, fine);
}

void Curveto(const int points[6], int samples, int hold) {
  int fine[6];
  for (int i = 0; i < 6; ++i) fine[i] = points[i] * kScriptScale;
  Curve(points, fine, samples, hold);
}
