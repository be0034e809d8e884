// Greek and Cyrillic in the hand: every letter has ink in the font's frame, the marked letters
// are their base with the mark, and a word is one line of the pen.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "lettering.h"
#include "letters.h"
#include "stand.h"

namespace {

// Modern Greek; Russian; then what Ukrainian, Belarusian, Bulgarian, Serbian and Macedonian add.
const char* const kAlphabets[] = {
    "αβγδεζηθικλμνξοπρστυφχψωςάέήίόύώϊϋΐΰ;", "ΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤΥΦΧΨΩΆΈΉΊΌΎΏΪΫ",
    "абвгдеёжзийклмнопрстуфхцчшщъыьэюя",     "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ",
    "іїєґўђјљњћџѓѕќѐѝІЇЄҐЎЂЈЉЊЋЏЃЅЌЀЍ",
};

// A point out of the font's frame (room for a mark above a capital; in x, as far out of the box
// as the Latin letters reach) is a slip in a table: it would write over the letters around.
TEST(Alphabets, EveryLetterIsWrittenWithInkInTheFontsFrame) {
  const std::vector<Glyph> font = TheFont();
  double left = 0, right = 0;
  for (char c = 'A'; c <= 'z'; ++c) {
    const Glyph& g = font[static_cast<std::size_t>(c - kFirstGlyph)];
    for (const auto& stroke : g.strokes)
      for (FontPoint p : stroke)
        left = std::max(left, g.left - p.x), right = std::max(right, p.x - g.right);
  }
  for (const char* alphabet : kAlphabets) {
    ASSERT_EQ(TextProblem(alphabet), "") << alphabet;
    for (char32_t c : Characters(alphabet)) {
      const Glyph g = GlyphFor(c, font);
      EXPECT_TRUE(!g.strokes.empty() && g.left < g.right) << std::hex << unsigned(c);
      for (const auto& strokes : {g.strokes, g.marks})
        for (const auto& stroke : strokes)
          for (FontPoint p : stroke)
            EXPECT_TRUE(p.y >= -18 && p.y <= 21 && p.x >= g.left - left && p.x <= g.right + right)
                << std::hex << unsigned(c) << std::dec << " at " << p.x << ", " << p.y;
    }
  }
  // Decomposed, as macOS pastes them: ΐ as ι with two accents, й and ё as и and е with one.
  EXPECT_EQ(Characters("\xCE\xB9\xCC\x88\xCC\x81 \xD0\xB8\xCC\x86\xD0\xB5\xCC\x88"), U"ΐ йё");
  // Old Cyrillic and polytonic Greek are not written.
  EXPECT_FALSE(HasGlyph(U'ѣ', font) || HasGlyph(U'ἀ', font));
}

// A letter written as the Latin one is that glyph; a marked letter is its base with a mark made
// afterwards (ї, like ϊ, has no dot under its dieresis). A capital's tonos stands before it, by
// its top and left of its ink there, inside its box; a small letter's tonos stands above it.
TEST(Alphabets, SharedFormsAreTheLatinGlyphsAndMarksSitOnTheirBase) {
  const std::vector<Glyph> font = TheFont();
  const std::pair<char32_t, char32_t> kSame[] = {
      {U'т', 'm'},  {U'и', 'u'},  {U'п', 'n'},  {U'ν', 'v'},  {U'ο', 'o'},  {U'Α', 'A'},
      {U'ј', 'j'},  {U'ё', U'е'}, {U'й', U'и'}, {U'ї', U'ı'}, {U'ϊ', U'ι'}, {U'ά', U'α'},
      {U'ў', U'у'}, {U'ΐ', U'ι'}, {U'ѓ', U'г'}, {U'Ώ', U'Ω'},
  };
  for (const auto& [letter, base] : kSame)
    EXPECT_TRUE(SameStrokes(GlyphFor(letter, font), GlyphFor(base, font))) << unsigned(letter);
  for (char32_t marked : {U'ё', U'й', U'ї', U'ў', U'ά', U'ΐ', U'ΰ', U'ќ'})
    EXPECT_FALSE(GlyphFor(marked, font).marks.empty()) << unsigned(marked);
  EXPECT_NE(GlyphFor(U'ΐ', font).marks.size(), GlyphFor(U'ϊ', font).marks.size());
  for (char32_t capital : {U'Ά', U'Έ', U'Ή', U'Ί', U'Ό', U'Ύ', U'Ώ'}) {
    const Glyph g = GlyphFor(capital, font);
    ASSERT_EQ(g.marks.size(), 1u);
    double markleft = 99, markright = -99;
    for (FontPoint p : g.marks[0])
      markleft = std::min(markleft, p.x), markright = std::max(markright, p.x);
    EXPECT_TRUE(markleft >= g.left && Lowest(g.marks) <= Top(g.strokes) + 4) << unsigned(capital);
    for (const auto& stroke : g.strokes)
      for (FontPoint p : stroke)
        EXPECT_TRUE(p.y > Lowest(g.marks) || p.x > markright) << unsigned(capital);
  }
  const Glyph alpha = GlyphFor(U'ά', font);
  EXPECT_LT(Lowest(alpha.marks), Top(alpha.strokes));
}

// A word is one line of the pen; the pen lifts only for a mark (the bar of ћ, an accent, a
// dieresis's two dots), once the word is written.
TEST(Alphabets, AWordIsOneLineOfThePen) {
  const std::vector<Glyph> font = TheFont();
  const std::pair<const char*, std::size_t> kWords[] = {
      {"привет", 1}, {"Москва", 1}, {"щука", 1},  {"съешь", 1},        {"ћирилица", 2},
      {"γεια", 1},   {"σας", 1},    {"ξένος", 2}, {"здравствуйте", 2}, {"ёлка", 3},
  };
  for (const auto& [word, strokes] : kWords)
    EXPECT_EQ(WordStrokes(word, font, kDefaultSize).size(), strokes) << word;
}

}  // namespace
