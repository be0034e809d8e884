// Smooth stamps: the pen's image for the stamp's offset within a pixel, blended "over" the
// bitmap's pixels in a loop of our own, the coverage added up in the top byte.
#include "inkpen.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kMostRipple = 0.2;  // pixels the outline may ripple between two stamps
constexpr unsigned kFull = 255;

// v * a / 255, rounded, for bytes.
inline std::uint32_t Scaled(std::uint32_t v, std::uint32_t a) {
  const std::uint32_t t = v * a + 128;
  return (t + (t >> 8)) >> 8;
}

// Premultiplied src over dst, each channel and the alpha alike.
inline std::uint32_t Over(std::uint32_t src, std::uint32_t dst) {
  const std::uint32_t keep = kFull - (src >> 24);
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const std::uint32_t c = (src >> shift & 0xffu) + Scaled(dst >> shift & 0xffu, keep);
    out |= std::min(c, 0xffu) << shift;
  }
  return out;
}

// The whole pixels and the phase of a position.
void Split(double at, int* whole, int* phase) {
  const long steps = std::lround(at * kInkPhases);
  *whole = static_cast<int>(std::floor(static_cast<double>(steps) / kInkPhases));
  *phase = static_cast<int>(steps - static_cast<long>(*whole) * kInkPhases);
}

}  // namespace

void StampInk(BITMAP* bmp, const InkPen& pen, double x, double y, int touched[4]) {
  int ix = 0, iy = 0, fx = 0, fy = 0;
  Split(x, &ix, &fx);
  Split(y, &iy, &fy);
  const std::vector<std::uint32_t>& image = pen.phase[fy * kInkPhases + fx];
  const int iw = pen.w + 1, ih = pen.h + 1;
  const int x0 = std::max(ix, bmp->cl), x1 = std::min(ix + iw, bmp->cr);
  const int y0 = std::max(iy, bmp->ct), y1 = std::min(iy + ih, bmp->cb);
  touched[0] = x0, touched[1] = y0, touched[2] = std::max(0, x1 - x0),
  touched[3] = std::max(0, y1 - y0);
  if (image.empty() || x0 >= x1 || y0 >= y1) return;
  for (int yy = y0; yy < y1; ++yy) {
    const std::uint32_t* from = &image[static_cast<std::size_t>(yy - iy) * iw + (x0 - ix)];
    std::uint32_t* to = reinterpret_cast<std::uint32_t*>(bmp->line[yy]) + x0;
    for (int xx = x0; xx < x1; ++xx, ++from, ++to) {
      const std::uint32_t s = *from;
      if (s == 0) continue;
      *to = s >> 24 == kFull ? s : Over(s, *to);
    }
  }
}

// A circle of radius r stamped every s pixels ripples by r - sqrt(r^2 - s^2 / 4).
double InkSpacing(const InkPen& pen) {
  const double r = std::min(pen.w, pen.h) / 2.0;
  const double e = std::min(kMostRipple, r);
  return std::max(1.0 / kInkPhases, 2 * std::sqrt(2 * r * e - e * e));
}
