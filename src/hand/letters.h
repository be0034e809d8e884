// The characters the hand can write: the text's UTF-8 read into characters, and each character
// matched to the glyph that writes it, the font's own or one made from it.
#pragma once

#include <string>
#include <vector>

#include "font.h"

// Whether the hand can write c.
bool Covered(char32_t c);

// "" when text can be written, or why not: bytes that are not UTF-8, a control character, or
// nothing but spaces. Characters the hand has no glyph for pass: they are left out when written.
std::string TextProblem(const std::string& text);

// The characters of text, which must have passed TextProblem; a no-break space is a space.
std::u32string Characters(const std::string& text);

// Whether the hand writes c in this font; one it does not is left out of the writing.
bool HasGlyph(char32_t c, const std::vector<Glyph>& font);

// c as a message names it, never as a control or an invisible character: "'X' (U+1F389)".
std::string CharacterName(char32_t c);

// The glyph that writes c, a character TextProblem lets through, in this font.
Glyph GlyphFor(char32_t c, const std::vector<Glyph>& font);
