// Greek and Cyrillic in the handwriting: the letters a hand writes as the script's Latin ones,
// and our own glyphs, in the font's units and hand, for those whose written forms differ.
#pragma once

#include "font.h"

// Whether c is a Greek or Cyrillic letter or sign the hand writes: as a Latin letter, with a
// glyph of ours, or as one of those with a mark.
bool InAlphabets(char32_t c);

// The character whose glyph writes c, a Greek or Cyrillic letter or sign written as the Latin
// one is (т as m, и as u, ν as v), or 0.
char32_t LatinForm(char32_t c);

// Whether we draw a Greek or Cyrillic glyph of our own for c.
bool HasAlphabetGlyph(char32_t c);

// Our glyph for c, or an empty one; in the font's units, about its origin and baseline. May
// throw std::bad_alloc.
Glyph AlphabetGlyph(char32_t c);
