// libFuzzer target: any bytes as an SVG font. The reader must answer every file with glyphs or
// one line of what is wrong, within bounded time and memory; glyphs it gives are checked to be
// finite, so that no NaN nor infinity reaches the lettering, and their strokes to be whole cubics:
// each begins and ends at a point the pen passes, with two handles between any two such points.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "svgfont.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<Glyph> glyphs;
  const std::string why =
      ParseSvgFont(std::string(reinterpret_cast<const char*>(data), size), &glyphs);
  if (!why.empty() && why.find('\n') != std::string::npos) std::abort();
  for (const Glyph& g : glyphs) {
    if (!std::isfinite(g.left) || !std::isfinite(g.right)) std::abort();
    for (const auto& kern : g.kerns)
      if (!std::isfinite(kern.second)) std::abort();
    for (const auto& stroke : g.strokes) {
      if (stroke.size() % 3 != 1) std::abort();
      for (std::size_t k = 0; k < stroke.size(); ++k) {
        const FontPoint p = stroke[k];
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || p.handle != (k % 3 != 0)) std::abort();
      }
    }
  }
  return 0;
}
