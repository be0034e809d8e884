// Greek and Cyrillic in the hand: every letter of the alphabets it writes has ink in the font's
// frame, the marked letters are their base with the mark, and a word is one line of the pen.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "font.h"
#include "lettering.h"
#include "letters.h"

namespace {

std::vector<Glyph> TheFont() {
  std::vector<Glyph> glyphs;
  EXPECT_EQ(ReadFont(kFontFile, &glyphs), "");
  return glyphs;
}

// Modern Greek; Russian; then what Ukrainian, Belarusian, Bulgarian, Serbian and Macedonian add.
const char* const kAlphabets[] = {
    "αβγδεζηθικλμνξοπρστυφχψωςάέήίόύώϊϋΐΰ;", "ΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤΥΦΧΨΩΆΈΉΊΌΎΏΪΫ",
    "абвгдеёжзийклмнопрстуфхцчшщъыьэюя",     "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ",
    "іїєґўђјљњћџѓѕќѐѝІЇЄҐЎЂЈЉЊЋЏЃЅЌЀЍ",
};

// The font's frame, with room for a mark above a capital: a coordinate out of it is a slip in
// a table, and would write across the line above or below, or over the letters beside.
constexpr double kHighest = -18, kLowest = 21;

// How far the ink of the font's own letters reaches out of their boxes, left and right.
std::pair<double, double> Overhangs(const std::vector<Glyph>& font) {
  double left = 0, right = 0;
  for (char c = 'A'; c <= 'z'; ++c) {
    const Glyph& g = font[static_cast<std::size_t>(c - kFirstGlyph)];
    for (const auto& stroke : g.strokes)
      for (FontPoint p : stroke)
        left = std::max(left, g.left - p.x), right = std::max(right, p.x - g.right);
  }
  return {left, right};
}

TEST(Alphabets, EveryLetterIsWrittenWithInkInTheFontsFrame) {
  const std::vector<Glyph> font = TheFont();
  const auto [left, right] = Overhangs(font);
  for (const char* alphabet : kAlphabets) {
    ASSERT_EQ(TextProblem(alphabet), "") << alphabet;
    for (char32_t c : Characters(alphabet)) {
      const Glyph g = GlyphFor(c, font);
      const unsigned code = static_cast<unsigned>(c);
      EXPECT_FALSE(g.strokes.empty()) << std::hex << code;
      EXPECT_LT(g.left, g.right) << std::hex << code;
      for (const auto& strokes : {g.strokes, g.marks})
        for (const auto& stroke : strokes)
          for (FontPoint p : stroke) {
            EXPECT_TRUE(p.y >= kHighest && p.y <= kLowest)
                << std::hex << code << std::dec << " y " << p.y;
            EXPECT_TRUE(p.x >= g.left - left && p.x <= g.right + right)
                << std::hex << code << std::dec << " x " << p.x;
          }
    }
  }
  // Decomposed, as macOS pastes them: ΐ as ι with two accents, й and ё as и and е with one.
  EXPECT_EQ(Characters("\xCE\xB9\xCC\x88\xCC\x81 \xD0\xB8\xCC\x86\xD0\xB5\xCC\x88"), U"ΐ йё");
  // Old Cyrillic and polytonic Greek are not written: the hand has no glyph to leave out.
  EXPECT_FALSE(HasGlyph(U'ѣ', font));
  EXPECT_FALSE(HasGlyph(U'ἀ', font));
}

bool SameStrokes(const Glyph& a, const Glyph& b) {
  if (a.strokes.size() != b.strokes.size()) return false;
  for (std::size_t i = 0; i < a.strokes.size(); ++i) {
    if (a.strokes[i].size() != b.strokes[i].size()) return false;
    for (std::size_t k = 0; k < a.strokes[i].size(); ++k)
      if (a.strokes[i][k].x != b.strokes[i][k].x || a.strokes[i][k].y != b.strokes[i][k].y)
        return false;
  }
  return true;
}

// A letter whose written form is the Latin one is that glyph; a marked letter is its base with a
// mark made afterwards, and ї, like ϊ, has no dot under its dieresis.
TEST(Alphabets, SharedFormsAreTheLatinGlyphsAndMarksSitOnTheirBase) {
  const std::vector<Glyph> font = TheFont();
  const std::pair<char32_t, char32_t> kSame[] = {
      {U'т', 'm'},  {U'и', 'u'},  {U'п', 'n'},  {U'ν', 'v'},  {U'ο', 'o'},  {U'Α', 'A'},
      {U'ј', 'j'},  {U'ё', U'е'}, {U'й', U'и'}, {U'ї', U'ı'}, {U'ϊ', U'ı'}, {U'ά', U'α'},
      {U'ў', U'у'}, {U'ΐ', U'ı'}, {U'ѓ', U'г'}, {U'Ώ', U'Ω'},
  };
  for (const auto& [letter, base] : kSame)
    EXPECT_TRUE(SameStrokes(GlyphFor(letter, font), GlyphFor(base, font)))
        << std::hex << static_cast<unsigned>(letter);
  for (char32_t marked : {U'ё', U'й', U'ї', U'ў', U'ά', U'ΐ', U'ΰ', U'ќ'})
    EXPECT_FALSE(GlyphFor(marked, font).marks.empty()) << std::hex << static_cast<unsigned>(marked);
  EXPECT_NE(GlyphFor(U'ΐ', font).marks.size(), GlyphFor(U'ϊ', font).marks.size());
}

// Greek writes the tonos of a capital before the letter, by its top and left of all its ink
// there, inside the letter's box; a lower-case letter's tonos stands above it.
TEST(Alphabets, ACapitalsTonosStandsBeforeIt) {
  const std::vector<Glyph> font = TheFont();
  for (char32_t capital : {U'Ά', U'Έ', U'Ή', U'Ί', U'Ό', U'Ύ', U'Ώ'}) {
    const Glyph g = GlyphFor(capital, font);
    ASSERT_EQ(g.marks.size(), 1u);
    double top = 99, markright = -99, markleft = 99, markbottom = -99;
    for (const auto& stroke : g.strokes)
      for (FontPoint p : stroke) top = std::min(top, p.y);
    for (FontPoint p : g.marks[0])
      markright = std::max(markright, p.x), markleft = std::min(markleft, p.x),
      markbottom = std::max(markbottom, p.y);
    EXPECT_GE(markleft, g.left) << std::hex << static_cast<unsigned>(capital);
    EXPECT_LE(markbottom, top + 4) << std::hex << static_cast<unsigned>(capital);
    for (const auto& stroke : g.strokes)
      for (FontPoint p : stroke)
        if (p.y <= markbottom) {
          EXPECT_GT(p.x, markright) << std::hex << static_cast<unsigned>(capital);
        }
  }
  const Glyph alpha = GlyphFor(U'ά', font);
  double top = 99;
  for (const auto& stroke : alpha.strokes)
    for (FontPoint p : stroke) top = std::min(top, p.y);
  for (FontPoint p : alpha.marks[0]) EXPECT_LT(p.y, top);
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
