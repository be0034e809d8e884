// Single-line SVG fonts, the plotter's and the engraver's: an SVG 1.1 <font> whose glyph paths
// are single strokes, read with expat (entities refused) into glyphs in the hand's own units.
#pragma once

#include <string>
#include <vector>

#include "font.h"

// The largest font file taken; the largest Inkscape ships is 112 KB.
constexpr std::size_t kMostSvgFontBytes = 4 << 20;

// Reads the SVG font's text into glyphs: ' ' to '~' first, in order (a character the font lacks
// an empty glyph with code 0), then every other single character it has. Coordinates are put in
// the hand's units: the x-height 9, the baseline at y = 9, y downward; every piece of a path a
// cubic, with its handles (a line's on the line, a quadratic's raised exactly, an arc's in
// quarter turns). Returns "" or what is wrong, with the line or the glyph where that helps.
std::string ParseSvgFont(const std::string& text, std::vector<Glyph>* glyphs);

// The same from a file, read safely and bounded.
std::string ReadSvgFont(const std::string& path, std::vector<Glyph>* glyphs);
