// Smooth stamps: the pen's image for the stamp's offset within a pixel, blended "over" the
// bitmap's pixels by pixman, the coverage added up in the top byte.
#include "inkpen.h"

#include <pixman.h>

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

// The pen's rows over the bitmap's, one by one through the library's line access, so that the
// screen of a display the library drives sends each changed row on to the display.
void OverRows(BITMAP* bmp, const std::uint32_t* from, int pitch, int x0, int y0, int w, int h) {
  for (int row = 0; row < h; ++row) {
    auto* to = reinterpret_cast<std::uint32_t*>(bmp_write_line(bmp, y0 + row)) + x0;
    const std::uint32_t* pen = from + static_cast<std::size_t>(row) * pitch;
    for (int col = 0; col < w; ++col)
      if (pen[col] != 0) to[col] = Over(pen[col], to[col]);
  }
  bmp_unwrite_line(bmp);
}

// The whole pixels and the phase of a position.
void Split(double at, int* whole, int* phase) {
  const long steps = std::lround(at * kInkPhases);
  *whole = static_cast<int>(std::floor(static_cast<double>(steps) / kInkPhases));
  *phase = static_cast<int>(steps - static_cast<long>(*whole) * kInkPhases);
}

}  // namespace

// The pen's rows over the bitmap's, both as pixman images of the rectangle alone: pixman's
// "over" is more than twice as fast as a loop of our own, even with the images made afresh for
// every stamp. The screen of a display the library drives, or pixman with no memory for them,
// takes a loop of our own.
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
  const int w = x1 - x0, h = y1 - y0;
  auto* from =
      const_cast<std::uint32_t*>(&image[static_cast<std::size_t>(y0 - iy) * iw + (x0 - ix)]);
  if (!is_memory_bitmap(bmp)) return OverRows(bmp, from, iw, x0, y0, w, h);
  auto* to = reinterpret_cast<std::uint32_t*>(bmp->line[y0]) + x0;
  const long stride = h > 1 ? bmp->line[y0 + 1] - bmp->line[y0] : static_cast<long>(w) * 4;
  pixman_image_t* pen_image = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, from, iw * 4);
  pixman_image_t* screen_image =
      pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, to, static_cast<int>(stride));
  if (pen_image && screen_image) {
    pixman_image_composite32(PIXMAN_OP_OVER, pen_image, nullptr, screen_image, 0, 0, 0, 0, 0, 0, w,
                             h);
  } else {
    OverRows(bmp, from, iw, x0, y0, w, h);
  }
  if (pen_image) pixman_image_unref(pen_image);
  if (screen_image) pixman_image_unref(screen_image);
}

// A circle of radius r stamped every s pixels ripples by r - sqrt(r^2 - s^2 / 4).
double InkSpacing(const InkPen& pen) {
  const double r = std::min(pen.w, pen.h) / 2.0;
  const double e = std::min(kMostRipple, r);
  return std::max(1.0 / kInkPhases, 2 * std::sqrt(2 * r * e - e * e));
}
