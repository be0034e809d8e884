// The characters of a text: UTF-8 read strictly, the refusals named without a raw control byte,
// and every character the hand writes written with ink, its accents placed as a hand places them.
#include "letters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "font.h"
#include "lettering.h"
#include "stand.h"
#include "stroke.h"

namespace {

using LettersOnScreen = Stand;

TEST(Letters, TextIsStrictUtf8AndWhatIsRefusedIsNamed) {
  const std::pair<std::string, std::string> kRefused[] = {
      {"\xED\xA0\x80", "the bytes 0xED 0xA0 0x80, which are not UTF-8"},  // a surrogate
      {"a\xC0\xAF\x80", "the bytes 0xC0 0xAF, which"},  // an overlong "/", a stray byte
      {"\xE0\x80\xAF", "the bytes 0xE0 0x80 0xAF,"},
      {"\xF4\x90\x80\x80", "the bytes 0xF4 0x90 0x80 0x80,"},  // past U+10FFFF
      {"ab\xE2\x82", "the bytes 0xE2 0x82,"},                  // cut short at the end
      {"\xE2\x82z", "the bytes 0xE2 0x82,"},                   // and before a letter
      {"\x80z", "the byte 0x80, which is not UTF-8"},
      {"\xFE", "the byte 0xFE,"},
      {"a\nb", "U+000A (a line break)"},
      {"a\x1B[31m", "the control character U+001B"},
      {"\xC2\x9B", "the control character U+009B"},
      {"\xC2\xA0 \xC2\xA0", "--text has only spaces"},
  };
  for (const auto& [text, why] : kRefused)
    EXPECT_TRUE(Has(TextProblem(text), why)) << text << ": " << TextProblem(text);
  EXPECT_EQ(Characters("a\xC2\xA0z"), U"a z");
  // Decomposed, as macOS pastes names: the letter and the accent that follows are one.
  const std::string decomposed = "Zoe\xCC\x88 i\xCC\x81 d\xCC\x8C S\xCC\xA6 S\xCC\xA7";
  EXPECT_EQ(TextProblem(decomposed), "");
  EXPECT_EQ(Characters(decomposed), U"Zo\u00EB \u00ED \u010F \u0218 \u015E");
}

// What the hand has no glyph for passes, to be left out of the writing, and is named without
// ever showing a character that prints as nothing or turns the line.
TEST(Letters, WhatHasNoGlyphPassesAndIsNamedSafely) {
  const std::vector<Glyph> font = TheFont();
  const std::pair<std::string, std::string> kLeftOut[] = {
      {"Zh\xE4\xB8\xAD", "'\xE4\xB8\xAD' (U+4E2D)"},
      {"\xF0\x9F\x8E\x89", "'\xF0\x9F\x8E\x89' (U+1F389)"},
      {"\xF4\x8F\xBF\xBF", "U+10FFFF, which prints as nothing"},
      {"\xE2\x80\xAE", "U+202E, which prints as nothing"},  // turns the line right to left
      {"\xCC\x80", "U+0300, an accent on no letter"},
      {"q\xCC\x81", "U+0301, an accent on no letter"},
  };
  for (const auto& [text, name] : kLeftOut) {
    EXPECT_EQ(TextProblem(text), "") << name;
    const char32_t c = Characters(text).back();
    EXPECT_FALSE(HasGlyph(c, font)) << name;
    EXPECT_EQ(CharacterName(c).rfind(name, 0), 0u) << CharacterName(c);
  }
  EXPECT_TRUE(HasGlyph(U'\u0219', font));
}

// Each byte alone, after a letter and inside a word: a message may name it, never carry it.
TEST(Letters, NoControlByteReachesTheMessage) {
  for (int b = 0; b < 256; ++b) {
    const std::string byte(1, static_cast<char>(b));
    for (const std::string& text : {byte, "a" + byte, "a" + byte + "b", "\xC2" + byte}) {
      const std::string why = TextProblem(text);
      if ((b < ' ' || b >= 0x7F) && text[0] != '\xC2') {
        EXPECT_NE(why, "") << b;
      }
      for (char m : why) {
        const auto u = static_cast<unsigned char>(m);
        EXPECT_FALSE(u < ' ' || (u >= 0x7F && u < 0xA0)) << "byte " << b << ": " << why;
      }
    }
  }
}

std::string Utf8(char32_t c) {
  if (c < 0x80) return std::string(1, static_cast<char>(c));
  std::string bytes;
  int lead = c < 0x800 ? 0xC0 : 0xE0;
  for (int shift = c < 0x800 ? 6 : 12; shift >= 0; shift -= 6, lead = 0x80)
    bytes += static_cast<char>(lead | ((c >> shift) & 0x3F));
  return bytes;
}

// An accented letter is its base as the font draws it, and the accent a delayed mark: above a
// capital clear of its ink by more than the pen is wide, on i in place of the dot, and a
// cedilla under the baseline.
TEST(Letters, AnAccentedLetterIsItsBaseWithAMarkClearOfIt) {
  const std::vector<Glyph> font = TheFont();
  const Glyph e = GlyphFor('E', font), ecirc = GlyphFor(U'Ê', font);
  EXPECT_TRUE(SameStrokes(ecirc, e));
  EXPECT_EQ(ecirc.left, e.left);
  ASSERT_FALSE(ecirc.marks.empty());
  for (const auto& stroke : ecirc.marks)
    for (FontPoint p : stroke) EXPECT_TRUE(p.x > e.left && p.x < e.right) << p.x;
  EXPECT_LT(Lowest(ecirc.marks), Top(e.strokes) - 2);

  const Glyph i = GlyphFor('i', font), iacute = GlyphFor(U'í', font);
  EXPECT_EQ(iacute.strokes.size(), i.strokes.size() - 1);  // no dot under the accent
  EXPECT_TRUE(SameStrokes(iacute, GlyphFor(U'ı', font)));
  EXPECT_LT(Lowest(iacute.marks), Top(iacute.strokes) - 2);

  const Glyph cedilla = GlyphFor(U'ç', font);
  EXPECT_TRUE(SameStrokes(cedilla, GlyphFor('c', font)));
  EXPECT_GE(Top(cedilla.marks), 9);  // hangs from the baseline
}

// A mark's strokes moved so that its first point is at the origin: its shape, wherever it sits.
std::vector<std::vector<std::pair<double, double>>> Shape(
    const std::vector<std::vector<FontPoint>>& marks) {
  std::vector<std::vector<std::pair<double, double>>> shape;
  for (const auto& stroke : marks) {
    shape.emplace_back();
    for (FontPoint p : stroke) shape.back().emplace_back(p.x - marks[0][0].x, p.y - marks[0][0].y);
  }
  return shape;
}

// Where Unicode names an accent that a writer makes otherwise on the letter: the Latvian cedilla
// is the comma of ș, not the cedilla of ş, and a comma below typed after the k makes ķ too; the
// caron of ď is the apostrophe of ť, standing beside the ascender rather than above it.
TEST(Letters, SomeAccentsAreWrittenInTheLettersOwnForm) {
  const std::vector<Glyph> font = TheFont();
  const Glyph kcomma = GlyphFor(U'ķ', font), dcaron = GlyphFor(U'ď', font);
  EXPECT_EQ(Shape(kcomma.marks), Shape(GlyphFor(U'ș', font).marks));
  EXPECT_NE(Shape(kcomma.marks), Shape(GlyphFor(U'ş', font).marks));
  EXPECT_EQ(Shape(dcaron.marks), Shape(GlyphFor(U'ť', font).marks));
  EXPECT_NE(Shape(dcaron.marks), Shape(GlyphFor(U'č', font).marks));
  EXPECT_GT(Lowest(dcaron.marks), Top(dcaron.strokes));
  EXPECT_EQ(Characters("k\xCC\xA6 k\xCC\xA7 d\xCC\x8C"), U"\u0137 \u0137 \u010F");
}

// Every code point up to the euro is written with ink or refused: all the letters of Latin-1
// and Latin Extended-A, the four with a comma below and the pasted signs are written.
TEST(Letters, EveryCharacterWrittenHasInk) {
  const std::vector<Glyph> font = TheFont();
  int latin = 0;
  for (char32_t c = 0x21; c <= 0x20AC; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    if (TextProblem(Utf8(c)) != "" || !HasGlyph(c, font)) continue;
    latin += c >= 0xC0 && c <= 0x17F;
    EXPECT_FALSE(GlyphFor(c, font).strokes.empty()) << std::hex << static_cast<unsigned>(c);
    EXPECT_EQ(Characters(Utf8(c)), std::u32string(1, c));
  }
  EXPECT_EQ(latin, 0x17F - 0xC0 + 1 - 2);  // all but the signs for times and divide
  EXPECT_EQ(TextProblem("\xC8\x98\xC8\x99\xC8\x9A\xC8\x9B"), "");
  EXPECT_EQ(TextProblem("‘’“”„«»–—…¡¿€£°"), "");
}

// The accent is written: the same word with an accent leaves more ink than without.
TEST_F(LettersOnScreen, TheMarksAreWritten) {
  const std::vector<Glyph> font = TheFont();
  destroy_bitmap(ball);
  ball = load_bitmap(BALL_FILE, nullptr);
  int blank[2];
  for (int k = 0; k < 2; ++k) {
    clear_bitmap(screen);
    Lettering hand = NewLettering(k == 0 ? "e" : "\xC3\xAA", font, ball->w, ball->h);  // e, then ê
    WriteTextPass(&hand);
    blank[k] = Count(screen, 0);
  }
  EXPECT_LT(blank[1], blank[0]);
}

}  // namespace
