// Greek and Cyrillic in the hand: every letter has ink in the font's frame, the marked letters
// are their base with the mark, and a word is one line of the pen.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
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

// A point out of the frame (a mark's room above a capital; in x, as far as the Latin letters
// reach out of their box) is a slip in a table: it would write over the letters around.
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

// A shared form is the Latin glyph, a marked letter its base (ї, like ϊ, dotless) and its mark's
// strokes. A capital's tonos stands in its box by its top, left of its ink; a small one's above.
TEST(Alphabets, SharedFormsAreTheLatinGlyphsAndMarksSitOnTheirBase) {
  const std::vector<Glyph> font = TheFont();
  const std::tuple<char32_t, char32_t, std::size_t> kSame[] = {
      {U'т', 'm', 0},  {U'и', 'u', 0},  {U'п', 'n', 0},  {U'κ', U'к', 0}, {U'ο', 'o', 0},
      {U'Α', 'A', 0},  {U'ј', 'j', 0},  {U'ё', U'е', 2}, {U'й', U'и', 1}, {U'ї', U'ı', 2},
      {U'ϊ', U'ι', 2}, {U'ά', U'α', 1}, {U'ў', U'у', 1}, {U'ΐ', U'ι', 3}, {U'ΰ', U'υ', 3},
      {U'ќ', U'к', 1}, {U'ѓ', U'г', 1}, {U'Ώ', U'Ω', 1},
  };
  for (const auto& [letter, base, marks] : kSame) {
    const Glyph g = GlyphFor(letter, font);
    EXPECT_TRUE(SameStrokes(g, GlyphFor(base, font)) && g.marks.size() == marks)
        << unsigned(letter);
  }
  for (char32_t capital : std::u32string(U"ΆΈΉΊΌΎΏ")) {
    const Glyph g = GlyphFor(capital, font);
    ASSERT_EQ(g.marks.size(), 1u);
    const auto [left, right] = std::minmax_element(
        g.marks[0].begin(), g.marks[0].end(), [](FontPoint a, FontPoint b) { return a.x < b.x; });
    EXPECT_TRUE(left->x >= g.left && Lowest(g.marks) <= Top(g.strokes) + 4) << unsigned(capital);
    for (const auto& stroke : g.strokes)
      for (FontPoint p : stroke)
        EXPECT_TRUE(p.y > Lowest(g.marks) || p.x > right->x) << unsigned(capital);
  }
  const Glyph alpha = GlyphFor(U'ά', font);
  EXPECT_LT(Lowest(alpha.marks), Top(alpha.strokes));
}

// Written as Latin v and x, a reader took ν for υ and never read χ at all; φ's stem through its
// bowl and above it is what tells it from ιρ.
TEST(Alphabets, GreekLettersAReaderConfusedHaveFormsOfTheirOwn) {
  const std::vector<Glyph> font = TheFont();
  const Glyph nu = GlyphFor(U'ν', font), chi = GlyphFor(U'χ', font);
  EXPECT_FALSE(SameStrokes(nu, GlyphFor('v', font)) || SameStrokes(nu, GlyphFor(U'υ', font)));
  EXPECT_FALSE(SameStrokes(chi, GlyphFor('x', font)));
  EXPECT_GT(Lowest(chi.strokes), 12) << "χ reaches below the line";
  EXPECT_LT(Top(GlyphFor(U'φ', font).strokes), -3) << "φ's stem rises above its bowl";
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
