// The pen at another scale. Resampling goes through pixman: the sprite goes in as premultiplied
// ARGB with its mask colour as transparency, so that no mask colour bleeds into the ink, and comes
// back out thresholded to a masked sprite again.
#include "penscale.h"

#include <pixman.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "ball.h"
#include "say.h"
#include "scale.h"

namespace {

constexpr std::uint32_t kOpaque = 0xff000000u;
constexpr unsigned kHalfCovered = 128;  // alpha from which a pixel is ink
constexpr int kSubsampleBits = 4;       // pixman's filter positions: 2^this between two pixels

std::vector<std::uint32_t> Premultiplied(BITMAP* from) {
  std::vector<std::uint32_t> argb(static_cast<std::size_t>(from->w) * from->h, 0);
  const int mask = bitmap_mask_color(from);
  for (int y = 0; y < from->h; ++y) {
    for (int x = 0; x < from->w; ++x) {
      const int c = getpixel(from, x, y);
      if (c == mask) continue;
      argb[static_cast<std::size_t>(y) * from->w + x] =
          kOpaque | getr32(c) << 16 | getg32(c) << 8 | getb32(c);
    }
  }
  return argb;
}

// Undoes the premultiplication; an ink pixel that comes out exactly the mask colour is moved
// one step off it, so that it still shows.
int Unpremultiplied(std::uint32_t argb, int mask) {
  const unsigned a = argb >> 24;
  if (a < kHalfCovered) return mask;
  auto channel = [a, argb](int shift) {
    const unsigned v = (argb >> shift & 0xffu) * 255 + a / 2;
    return static_cast<int>(std::min(255u, v / a));
  };
  const int r = channel(16), g = channel(8), b = channel(0);
  const int c = makecol32(r, g, b);
  return c == mask ? makecol32(r - 1, g, b) : c;
}

// The filter a good image viewer uses: each target pixel the average of the source it covers,
// read from the source as a linear blend of its pixels. The target is shifted right and down by
// (dx, dy) of its pixels, and what lies beyond the source's edge is the given repeat of it.
bool ScaleInto(pixman_image_t* source, int sw, int sh, int w, int h,
               pixman_repeat_t beyond = PIXMAN_REPEAT_PAD, double dx = 0, double dy = 0) {
  const double kx = static_cast<double>(sw) / w, ky = static_cast<double>(sh) / h;
  const pixman_fixed_t sx = pixman_double_to_fixed(kx);
  const pixman_fixed_t sy = pixman_double_to_fixed(ky);
  pixman_transform_t scale;
  pixman_transform_init_scale(&scale, sx, sy);
  scale.matrix[0][2] = pixman_double_to_fixed(-dx * kx);
  scale.matrix[1][2] = pixman_double_to_fixed(-dy * ky);
  int count = 0;
  pixman_fixed_t* params = pixman_filter_create_separable_convolution(
      &count, sx, sy, PIXMAN_KERNEL_LINEAR, PIXMAN_KERNEL_LINEAR, PIXMAN_KERNEL_BOX,
      PIXMAN_KERNEL_BOX, kSubsampleBits, kSubsampleBits);
  if (!params) return false;
  const bool set =
      pixman_image_set_transform(source, &scale) &&
      pixman_image_set_filter(source, PIXMAN_FILTER_SEPARABLE_CONVOLUTION, params, count);
  std::free(params);
  pixman_image_set_repeat(source, beyond);
  return set;
}

// One phase of the smooth pen: the sprite resampled to w x h and shifted, the ink coming out of
// pixman premultiplied as the stamp wants it, its edge as smooth as the filter leaves it.
bool InkPhase(pixman_image_t* source, BITMAP* from, int fx, int fy, InkPen* pen) {
  std::uint32_t* out = PhaseImage(pen, fx, fy);
  pixman_image_t* target =
      pixman_image_create_bits(PIXMAN_a8r8g8b8, pen->w + 1, pen->h + 1, out, (pen->w + 1) * 4);
  const bool made = target && ScaleInto(source, from->w, from->h, pen->w, pen->h,
                                        PIXMAN_REPEAT_NONE, static_cast<double>(fx) / kInkPhases,
                                        static_cast<double>(fy) / kInkPhases);
  if (made)
    pixman_image_composite32(PIXMAN_OP_SRC, source, nullptr, target, 0, 0, 0, 0, 0, 0, pen->w + 1,
                             pen->h + 1);
  if (target) pixman_image_unref(target);
  const std::size_t pixels = static_cast<std::size_t>(pen->w + 1) * (pen->h + 1);
  for (std::size_t i = 0; made && i < pixels; ++i) {
    std::uint32_t* p = &out[i];
    *p = InkPixel(*p >> 24, *p >> 16 & 0xffu, *p >> 8 & 0xffu, *p & 0xffu);
  }
  return made;
}

// Whether the pen is the ball ball4.bmp holds, rather than a file of the same name the user put
// in its place.
bool IsTheBall(BITMAP* pen) {
  if (pen->w != kBallSize || pen->h != kBallSize) return false;
  BITMAP* ours = DrawBall(kBallSize);
  bool same = ours != nullptr;
  for (int y = 0; same && y < kBallSize; ++y)
    for (int x = 0; same && x < kBallSize; ++x) same = getpixel(pen, x, y) == getpixel(ours, x, y);
  if (ours) destroy_bitmap(ours);
  return same;
}

}  // namespace

BITMAP* ResampledSprite(BITMAP* from, int w, int h) {
  std::vector<std::uint32_t> in = Premultiplied(from);
  std::vector<std::uint32_t> out(static_cast<std::size_t>(w) * h, 0);
  pixman_image_t* source =
      pixman_image_create_bits(PIXMAN_a8r8g8b8, from->w, from->h, in.data(), from->w * 4);
  pixman_image_t* target = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, out.data(), w * 4);
  BITMAP* sprite = nullptr;
  if (source && target && ScaleInto(source, from->w, from->h, w, h)) {
    pixman_image_composite32(PIXMAN_OP_SRC, source, nullptr, target, 0, 0, 0, 0, 0, 0, w, h);
    sprite = create_bitmap_ex(32, w, h);
  }
  if (sprite) {
    const int mask = bitmap_mask_color(sprite);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        putpixel(sprite, x, y, Unpremultiplied(out[static_cast<std::size_t>(y) * w + x], mask));
  }
  if (source) pixman_image_unref(source);
  if (target) pixman_image_unref(target);
  return sprite;
}

InkPen SpriteInk(BITMAP* from, int w, int h) {
  std::vector<std::uint32_t> in = Premultiplied(from);
  pixman_image_t* source =
      pixman_image_create_bits(PIXMAN_a8r8g8b8, from->w, from->h, in.data(), from->w * 4);
  InkPen pen;
  pen.w = w, pen.h = h;
  bool made = source != nullptr;
  for (int fy = 0; made && fy < kInkPhases; ++fy)
    for (int fx = 0; made && fx < kInkPhases; ++fx) made = InkPhase(source, from, fx, fy, &pen);
  if (source) pixman_image_unref(source);
  return made ? pen : InkPen();
}

// The smooth pen is made from the pen as it was read, before it is thresholded at its scale.
BITMAP* PenAtScale(BITMAP* pen, InkPen* ink) {
  if (!pen) return pen;
  const bool ours = IsTheBall(pen);
  const int w = std::max(1, ScaledPixels(pen->w)), h = std::max(1, ScaledPixels(pen->h));
  if (ink) *ink = ours ? InkBall(w) : SpriteInk(pen, w, h);
  if (Unscaled()) return pen;
  BITMAP* scaled = ours ? DrawBall(w) : ResampledSprite(pen, w, h);
  destroy_bitmap(pen);
  if (!scaled) Say("cannot draw the pen at the screen's scale", "not enough memory");
  return scaled;
}
