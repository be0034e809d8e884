// The drawing's scale as a ratio of whole numbers, so that the strip's moves, each k pixels,
// add up exactly over any number of them.
#include "scale.h"

#include <algorithm>
#include <numeric>

#include "geometry.h"

// Global as the pen's point is: the pen, the stroke and the page read them below every run, which
// sets them once before it draws.
int drawnw = kScreenW, drawnh = kScreenH;
int scaleby = 1, scaleof = 1;

namespace {

// The nearest whole number to a / b, halves away from zero; b > 0.
long long Nearest(long long a, long long b) {
  return a >= 0 ? (2 * a + b) / (2 * b) : -Nearest(-a, b);
}

}  // namespace

void ScaleToFit(int w, int h) {
  if (static_cast<long long>(w) * kScreenH >= static_cast<long long>(h) * kScreenW) {
    scaleby = h;
    scaleof = kScreenH;
  } else {
    scaleby = w;
    scaleof = kScreenW;
  }
  const int common = std::gcd(scaleby, scaleof);
  scaleby /= common;
  scaleof /= common;
  drawnw = std::max(w, 1);
  drawnh = std::max(h, 1);
}

int StripLeft() { return drawnw - ScaledPixels(kScreenW); }

int StripTop() { return (drawnh - ScaledPixels(kScreenH)) / 2; }

void Unscale() {
  scaleby = scaleof = 1;
  drawnw = kScreenW;
  drawnh = kScreenH;
}

bool Unscaled() { return scaleby == scaleof; }

int ScaledPixels(long long units, int perpixel) {
  return static_cast<int>(Nearest(units * scaleby, static_cast<long long>(perpixel) * scaleof));
}

int UnscaledPixels(int pixels) {
  return static_cast<int>(Nearest(static_cast<long long>(pixels) * scaleof, scaleby));
}

long long StripMoved(long long moves) { return moves * scaleby / scaleof; }
