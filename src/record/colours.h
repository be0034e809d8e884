// The colours of a recording: pixels as 0xRRGGBB, the average of four in linear light for half
// size, the colours a pen can put on the screen, and the palette of at most 256 that a GIF frame
// holds, exact when they fit and chosen by giflib's quantizer when they do not.
#pragma once

#include <allegro.h>
#include <gif_lib.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

using Pixel = std::uint32_t;  // 0xRRGGBB

// Smooth ink keeps the share of a pixel it covers in the top byte of the screen's pixels; the
// paper and a sprite's own pixels leave it 0.
constexpr Pixel kCoverageBits = 0xFF000000u;
constexpr int kFullCoverage = 255;

constexpr int kPaletteRoom = 256;       // colours a GIF frame can hold, the paper among them
constexpr GifByteType kPaperIndex = 0;  // the paper: black unless the user chose another

Pixel ScreenPixel(BITMAP* bmp, int x, int y);

// The w pixels of row y of the screen from column left on, into out, all within the screen; each
// keeps the ink's coverage in its top byte.
void RowOfScreen(int y, int left, int w, Pixel* out);

// The standard a video's colours are converted by and tagged with: players take a stream of
// 1280x720 and larger as HD, BT.709, and a smaller one as BT.601.
enum class VideoColours { kBt601, kBt709 };
constexpr int kHdWidth = 1280, kHdHeight = 720;  // pixels
constexpr VideoColours ColoursFor(int width, int height) {
  return width >= kHdWidth && height >= kHdHeight ? VideoColours::kBt709 : VideoColours::kBt601;
}

// A colour value of the screen as a pixel.
Pixel PixelOf(int colour);

// The average of four pixels in linear light, so that a stroke's edge keeps its brightness at
// half size.
Pixel Mix(const Pixel four[4]);

// ink over under, where ink covers coverage / kFullCoverage of the pixel.
Pixel Over(Pixel ink, int coverage, Pixel under);

// Every colour but the paper, each once, that stamps of this pen can leave on the paper: its own
// colours, blended with the paper at every coverage when the ink's edge is blended, and at half
// size those mixed with the paper by quarters and the pen averaged at each of the four ways a
// stamp can fall on the grid of four. Memory grows with the colours, not the pen's pixels.
std::vector<Pixel> PenColours(BITMAP* pen, bool half, Pixel background = 0, bool blended = false);

// The colours a frame can hold, and each pixel's index among them.
class Palette {
 public:
  // The paper first, at kPaperIndex, then the colours; more than kPaletteRoom - 1 of them are
  // quantized, each weighing the same. Says whether every colour is held exactly.
  bool Build(const std::vector<Pixel>& distinct, Pixel background = 0);

  GifByteType Index(Pixel p);

  // giflib wants a power of two; the spare entries stay black. nullptr when out of memory.
  ColorMapObject* Map() const;

 private:
  void Quantize(const std::vector<Pixel>& samples);
  GifByteType Nearest(Pixel p) const;

  std::vector<Pixel> colours_;  // the paper first
  std::unordered_map<Pixel, GifByteType> index_;
};
