// The ball's Phong shading, lit from the upper left, and the sprite drawn from it.
#include "ball.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr double kAmbient = 0.25;                   // share of the ink lit by nothing
constexpr double kShine = 0.6;                      // strength of the white highlight
constexpr double kShininess = 20.0;                 // higher is a smaller highlight
constexpr double kLight[3] = {-0.45, -0.55, 0.70};  // toward the light: up and to the left

int Clamp(double v) { return static_cast<int>(std::clamp(v, 0.0, 255.0) + 0.5); }

// The sphere's colour at (nx, ny) of the unit disc, lit from the upper left; a point outside is
// taken at the rim.
Colour Shade(double nx, double ny, Colour ink) {
  const double rr = nx * nx + ny * ny;
  if (rr > 1.0) {
    const double to = 1 / std::sqrt(rr);
    nx *= to, ny *= to;
  }
  const double nz = std::sqrt(std::max(0.0, 1.0 - nx * nx - ny * ny));
  const double len =
      std::sqrt(kLight[0] * kLight[0] + kLight[1] * kLight[1] + kLight[2] * kLight[2]);
  const double lx = kLight[0] / len, ly = kLight[1] / len, lz = kLight[2] / len;
  const double diffuse = std::max(0.0, nx * lx + ny * ly + nz * lz);
  const double reflect_z = 2 * diffuse * nz - lz;  // the viewer looks down the z axis
  const double spec = std::pow(std::max(0.0, reflect_z), kShininess) * kShine * 255;
  const double lit = kAmbient + (1 - kAmbient) * diffuse;
  return {Clamp(ink.r * lit + spec), Clamp(ink.g * lit + spec), Clamp(ink.b * lit + spec)};
}

}  // namespace

// The sphere point seen through the pixel. Inside the disc there is no blending toward the
// mask, so the rim has no pinkish pixels.
Colour BallPixel(int px, int py, int size, Colour ink) {
  const double radius = size / 2.0;
  const double nx = (px + 0.5 - radius) / radius;
  const double ny = (py + 0.5 - radius) / radius;
  if (nx * nx + ny * ny > 1.0) return kBallMask;
  return Shade(nx, ny, ink);
}

// The disc's coverage of a pixel, from the distance of its middle to the rim: a pixel half in
// is half covered, which is near enough the true area for a disc wider than a pixel.
InkPen InkBall(int size, Colour ink, bool shaded) {
  InkPen pen;
  pen.w = pen.h = size;
  const double radius = size / 2.0;
  for (int fy = 0; fy < kInkPhases; ++fy)
    for (int fx = 0; fx < kInkPhases; ++fx) {
      std::uint32_t* image = PhaseImage(&pen, fx, fy);
      const double cx = radius + static_cast<double>(fx) / kInkPhases;
      const double cy = radius + static_cast<double>(fy) / kInkPhases;
      for (int py = 0; py <= size; ++py)
        for (int px = 0; px <= size; ++px) {
          const double nx = (px + 0.5 - cx) / radius, ny = (py + 0.5 - cy) / radius;
          const double in = radius - std::hypot(px + 0.5 - cx, py + 0.5 - cy) + 0.5;
          const auto a = static_cast<std::uint32_t>(Clamp(in * 255));
          if (a == 0) continue;
          const Colour c = shaded ? Shade(nx, ny, ink) : ink;
          auto channel = [a](int v) { return static_cast<int>((v * a + 127) / 255); };
          image[py * (size + 1) + px] =
              InkPixel(static_cast<int>(a), channel(c.r), channel(c.g), channel(c.b));
        }
    }
  return pen;
}

BITMAP* DrawBall(int size, Colour ink) {
  BITMAP* ball = create_bitmap_ex(32, size, size);
  if (!ball) return nullptr;
  for (int py = 0; py < size; ++py) {
    for (int px = 0; px < size; ++px) {
      const Colour c = BallPixel(px, py, size, ink);
      putpixel(ball, px, py, makecol32(c.r, c.g, c.b));
    }
  }
  return ball;
}
