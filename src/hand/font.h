// The handwriting font: the Hershey Script Simplex single-stroke font, read from the .jhf file
// that Debian's hershey-fonts-data package installs. Each glyph is a set of strokes, polylines
// in font units drawn with the pen down, the pen lifted between them.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

constexpr const char* kFontFile = "/usr/share/hershey-fonts/scripts.jhf";
constexpr const char* kFontPackage = "hershey-fonts-data";
constexpr char kFirstGlyph = ' ';  // the font's glyphs are printable ASCII, in order
constexpr char kLastGlyph = '~';

struct FontPoint {
  double x, y;  // font units: x to the right, y downward, the baseline at y = 9
  // A Bezier handle: the stroke's two points between two it passes through make the cubic
  // between them. A stroke without handles is a polyline, which the pen smooths as it goes.
  bool handle = false;
};

struct Glyph {
  double left = 0, right = 0;  // the glyph's box: it takes right - left units of the line
  std::vector<std::vector<FontPoint>> strokes;
  // Strokes a writer adds once the word is written, as accents are: none in the font's own
  // glyphs, whose dots and crosses are among their strokes.
  std::vector<std::vector<FontPoint>> marks;
  char32_t code = 0;  // the character it writes; 0 for one a font lacks
  bool joins = true;  // a letter of a joined-up hand, which the pen carries on from
  // The font's kerning after this glyph: the next character, and the units it comes closer.
  std::vector<std::pair<char32_t, double>> kerns = {};
};

// The hand's frame, in font units: the baseline at y = kFontBaseline, the top of an 'x' that
// far above it, at y = 0.
constexpr double kFontBaseline = 9;
constexpr double kFontXHeight = 9;

// Reads a font in the .jhf format: one glyph a record, a record being its number (5 columns), its
// count of coordinate pairs (3 columns, the box included), the box and the pairs, each a
// coordinate as a character counted from 'R', " R" lifting the pen; a record may run on over
// several lines. The first 95 glyphs are ' ' to '~'. Returns "" or what is wrong with the file.
std::string ReadFont(const std::string& path, std::vector<Glyph>* glyphs);

// The same from the file's text.
std::string ParseFont(const std::string& text, std::vector<Glyph>* glyphs);

// A font file of at most `most` bytes, read whole and safely, then parsed; "" or what is wrong.
using FontParser = std::string (*)(const std::string& text, std::vector<Glyph>* glyphs);
std::string ReadFontFile(const std::string& path, std::size_t most, FontParser parse,
                         std::vector<Glyph>* glyphs);

// A stroke no wider and no taller than this, in font units, is a dot: of an i or a j, or a
// full stop.
constexpr int kDotSize = 2;

// The box around the stroke is no more than a dot.
bool IsDot(const std::vector<FontPoint>& stroke);

// Whether the font has a glyph for c.
inline bool InFont(char c) { return c >= kFirstGlyph && c <= kLastGlyph; }
