// The pen as coverage and colour, for smooth ink: each stamp is blended over what is under it,
// at a quarter of a pixel's precision, and the ink's coverage is kept in the screen's top byte.
#pragma once

#include <allegro.h>

#include <cstdint>
#include <vector>

constexpr int kInkPhases = 4;  // positions a stamp can take within a pixel, each way

// A pen drawn at each of kInkPhases x kInkPhases offsets within a pixel: premultiplied
// 0xAARRGGBB, the alpha the share of the pixel the pen covers. An image is a pixel wider and
// taller than the pen, for the ink an offset pushes over.
struct InkPen {
  int w = 0, h = 0;  // the pen's own size, pixels
  std::vector<std::uint32_t> phase[kInkPhases * kInkPhases];
};

// The image of phase (fx, fy): its pixels for offsets fx / kInkPhases and fy / kInkPhases.
inline std::uint32_t* PhaseImage(InkPen* pen, int fx, int fy) {
  auto& image = pen->phase[fy * kInkPhases + fx];
  image.assign(static_cast<std::size_t>(pen->w + 1) * (pen->h + 1), 0);
  return image.data();
}

// A pixel of the pen: coverage a, 0 to 255, and the colour already multiplied by it, in the
// screen's own order of channels.
inline std::uint32_t InkPixel(int a, int r, int g, int b) {
  return static_cast<std::uint32_t>(a) << 24 | static_cast<std::uint32_t>(makecol32(r, g, b));
}

// Whether the pen has any ink to stamp.
inline bool Inks(const InkPen& pen) { return pen.w > 0 && !pen.phase[0].empty(); }

// The pen blended over the 32-bit bitmap with its top-left corner at (x, y), clipped to it: the
// colour premultiplied over the pixel's, and the coverage over its top byte. The rectangle
// touched comes back in *touched (x, y, w, h), empty when nothing is.
void StampInk(BITMAP* bmp, const InkPen& pen, double x, double y, int touched[4]);

// The distance between two stamps of the pen at which its outline ripples by no more than a
// fifth of a pixel, and never less than a phase.
double InkSpacing(const InkPen& pen);
