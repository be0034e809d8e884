// The drawing's scale as a ratio of whole numbers, so that the strip's moves, each k pixels,
// add up exactly over any number of them.
#include "scale.h"

#include <algorithm>
#include <numeric>

#include "geometry.h"

// Global as the pen's point is: the pen, the stroke and the page read it below every run, which
// sets it once before it draws.
Drawing drawing = {kScreenW, kScreenH, 1, 1};

namespace {

// The nearest whole number to a / b, halves away from zero; b > 0.
long long Nearest(long long a, long long b) {
  return a >= 0 ? (2 * a + b) / (2 * b) : -Nearest(-a, b);
}

}  // namespace

void ScaleToFit(int w, int h) {
  if (static_cast<long long>(w) * kScreenH >= static_cast<long long>(h) * kScreenW) {
    drawing.by = h;
    drawing.of = kScreenH;
  } else {
    drawing.by = w;
    drawing.of = kScreenW;
  }
  const int common = std::gcd(drawing.by, drawing.of);
  drawing.by /= common;
  drawing.of /= common;
  drawing.w = std::max(w, 1);
  drawing.h = std::max(h, 1);
}

int StripLeft() { return drawing.w - ScaledPixels(kScreenW); }

int StripTop() { return (drawing.h - ScaledPixels(kScreenH)) / 2; }

void Unscale() {
  drawing.by = drawing.of = 1;
  drawing.w = kScreenW;
  drawing.h = kScreenH;
}

bool Unscaled() { return drawing.by == drawing.of; }

int ScaledPixels(long long units, int perpixel) {
  return static_cast<int>(
      Nearest(units * drawing.by, static_cast<long long>(perpixel) * drawing.of));
}

int UnscaledPixels(int pixels) {
  return static_cast<int>(Nearest(static_cast<long long>(pixels) * drawing.of, drawing.by));
}

long long StripMoved(long long moves) { return moves * drawing.by / drawing.of; }
