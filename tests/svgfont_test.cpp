// Single-line SVG fonts: a small font of every path command read into the hand's units, the
// real fonts Inkscape ships (unpacked by scripts/inkscape-fonts.sh, which the test set-up runs),
// and hostile files each refused in one line.
#include "svgfont.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hands.h"
#include "lettering.h"
#include "letters.h"

namespace {

std::string Font(const std::string& inside) {
  return "<svg><defs><font horiz-adv-x=\"500\"><font-face x-height=\"300\"/>" + inside +
         "</font></defs></svg>";
}

std::string Repeated(const std::string& s, int n) {
  std::string repeated;
  for (int i = 0; i < n; ++i) repeated += s;
  return repeated;
}

TEST(SvgFont, EveryPathCommandIsReadIntoTheHandsUnits) {
  std::vector<Glyph> glyphs;
  ASSERT_EQ(ReadSvgFont(std::string(TESTS_DIR) + "/fonts/tiny.svg", &glyphs), "");
  const Glyph& x = glyphs['x' - kFirstGlyph];
  ASSERT_EQ(x.strokes.size(), 2u);         // M L, then m l: two strokes
  EXPECT_DOUBLE_EQ(x.right, 12);           // 400 units at 9 units to 300
  EXPECT_DOUBLE_EQ(x.strokes[0][0].y, 9);  // y = 0 is the baseline, y = 9
  EXPECT_DOUBLE_EQ(x.strokes[0][1].x, 9);
  EXPECT_DOUBLE_EQ(x.strokes[0][1].y, 0);
  EXPECT_DOUBLE_EQ(x.strokes[1][1].x, 9);  // relative to the moveto
  EXPECT_DOUBLE_EQ(x.strokes[1][1].y, 9);
  const Glyph& o = glyphs['o' - kFirstGlyph];
  ASSERT_EQ(o.strokes.size(), 1u);
  EXPECT_DOUBLE_EQ(o.right, 15);        // the font's advance
  EXPECT_GT(o.strokes[0].size(), 10u);  // the curves flattened, not cut to their ends
  EXPECT_DOUBLE_EQ(o.strokes[0].back().x, o.strokes[0].front().x);  // Z closes it
  EXPECT_TRUE(HasGlyph(U'\u00E9', glyphs));
  EXPECT_EQ(GlyphFor(U'\u00E9', glyphs).right, 12);  // the font's own, not one made with a mark
  EXPECT_FALSE(HasGlyph(U'y', glyphs));
}

// <hkern> by characters (u1, u2, a list) and by glyph names (g1, g2) brings the pair's second
// glyph closer by k, and no other pair: kerned.svg's U, V and W are one shape, only A V, A W
// and T W kerned, by 100 and 200 units (3 and 6 of the hand's, 12 and 24 pixels).
TEST(SvgFont, KerningBringsThePairsNamedCloser) {
  std::vector<Glyph> glyphs;
  ASSERT_EQ(ReadHand(std::string(TESTS_DIR) + "/fonts/kerned.svg", &glyphs), "");
  const auto second = [&glyphs](const std::string& pair) {
    return WordStrokes(pair, glyphs, kDefaultSize).back().front().x;
  };
  EXPECT_DOUBLE_EQ(second("AU") - second("AV"), 12);
  EXPECT_DOUBLE_EQ(second("AU") - second("AW"), 12);
  EXPECT_DOUBLE_EQ(second("TU") - second("TW"), 24);
  EXPECT_DOUBLE_EQ(second("UA"), second("VA"));  // the pair's order counts
  EXPECT_DOUBLE_EQ(second("TU"), second("TV"));
}

TEST(SvgFont, HostileFilesAreRefusedInOneLine) {
  const std::pair<std::string, std::string> kRefused[] = {
      {"not xml", "line 1: not XML"},
      {"<svg></svg>", "no <font>"},
      {Font(""), "no glyphs"},
      {Font("<glyph unicode=\"a\" d=\"Q 1\"/>"), "glyph U+0061: the path's Q lacks a number"},
      {Font("<glyph unicode=\"a\" d=\"M 1e308 0\"/>"), "out of range"},
      {Font("<glyph unicode=\"a\" d=\"M NaN 0\"/>"), "M lacks a number"},
      {Font("<glyph unicode=\"a\" d=\"10 10\"/>"), "does not begin with a command"},
      {Font("<glyph unicode=\"a\" d=\"M 0 0 K 1\"/>"), "unknown command 'K'"},
      {Font("<glyph unicode=\"a\" horiz-adv-x=\"-5\"/>"), "horiz-adv-x is not a size"},
      {Font("<glyph unicode=\"a\" horiz-adv-x=\"nan\"/>"), "horiz-adv-x is not a size"},
      {"<svg><font><font-face x-height=\"1e309\"/></font></svg>", "x-height is not a size"},
      {"<!DOCTYPE svg [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;\">]>"
       "<svg>&b;</svg>",
       "line 1: declares an entity"},
      {"<!DOCTYPE svg [<!ENTITY x SYSTEM \"/etc/passwd\">]><svg>&x;</svg>", "declares an entity"},
      {"<svg>&undefined;</svg>", "not XML"},
      {Font("<hkern u1=\"a\" u2=\"b\"/>"), "<hkern> has no k"},
      {Font("<hkern u1=\"a\" u2=\"b\" k=\"inf\"/>"), "<hkern> has no k, or one out of range"},
      {Font("<hkern u1=\"" + Repeated("a,", 1000) + "\" g2=\"" + Repeated("b,", 1000) +
            "\" k=\"1\"/>"),
       "more than 200000 kerning pairs"},
      {std::string(40, '\n') + "<svg><font><glyph unicode=\"a\" d=\"M 0\"/></font></svg>",
       "line 41: glyph U+0061"},
  };
  for (const auto& [text, why] : kRefused) {
    std::vector<Glyph> glyphs;
    const std::string said = ParseSvgFont(text, &glyphs);
    EXPECT_NE(said.find(why), std::string::npos) << text << ": " << said;
    EXPECT_EQ(said.find('\n'), std::string::npos) << said;
  }
  std::string deep = "<svg>";
  for (int i = 0; i < 100000; ++i) deep += "<g>";
  std::vector<Glyph> glyphs;
  EXPECT_NE(ParseSvgFont(deep, &glyphs).find("nest deeper"), std::string::npos);
  EXPECT_NE(ReadSvgFont("/dev/zero", &glyphs).find("not a regular file"), std::string::npos);
  EXPECT_NE(ReadSvgFont("/nonexistent.svg", &glyphs), "");
}

// The real fonts: EMS Allure is a joined script, whose "minimum summer" is written as far fewer
// lines of the pen than its strokes; Hershey Sans is a print hand, which lifts between letters.
TEST(SvgFont, InkscapesFontsAreReadAndTheScriptJoins) {
  const std::string folder = SVG_FONTS;  // scripts/inkscape-fonts.sh unpacks them there
  std::vector<Glyph> allure, sans;
  ASSERT_EQ(ReadHand(folder + "/EMSAllure.svg", &allure), "");
  ASSERT_EQ(ReadHand(folder + "/HersheySans1.svg", &sans), "");
  EXPECT_TRUE(allure['m' - kFirstGlyph].joins);
  EXPECT_FALSE(sans['m' - kFirstGlyph].joins);
  EXPECT_EQ(ScriptsOf(allure), "Latin");
  std::size_t strokes = 0;
  for (char c : std::string("minimumsummer")) strokes += allure[c - kFirstGlyph].strokes.size();
  const auto lines = WordStrokes("minimum summer", allure, kDefaultSize);
  EXPECT_LT(lines.size(), strokes);  // joined into fewer lines than strokes
  EXPECT_EQ(lines.size(), 4u);       // the two words, and the dots of the two i
  const auto print = WordStrokes("minimum", sans, kDefaultSize);
  std::size_t sansstrokes = 0;
  for (char c : std::string("minimum")) sansstrokes += sans[c - kFirstGlyph].strokes.size();
  EXPECT_GE(print.size(), 7u);  // a print hand lifts between letters
  EXPECT_LE(print.size(), sansstrokes);
}

}  // namespace
