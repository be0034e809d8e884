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
#include "stand.h"

namespace {

std::string Font(const std::string& inside) {
  return "<svg><defs><font horiz-adv-x=\"500\"><font-face x-height=\"300\"/>" + inside +
         "</font></defs></svg>";
}

// tiny.svg's x is M L then m l, 400 units wide at 9 units to 300; its o is curves closed by Z,
// as wide as the font's advance; its é is its own.
TEST(SvgFont, EveryPathCommandAndKerningIsReadIntoTheHandsUnits) {
  std::vector<Glyph> glyphs, kerned;
  ASSERT_EQ(ReadSvgFont(std::string(TESTS_DIR) + "/fonts/tiny.svg", &glyphs), "");
  const Glyph& x = glyphs['x' - kFirstGlyph];
  ASSERT_EQ(x.strokes.size(), 2u);
  EXPECT_DOUBLE_EQ(x.right, 12);
  // y = 0 is the baseline; the m l is relative to the moveto.
  const FontPoint p = x.strokes[0][1], q = x.strokes[1][1];
  EXPECT_TRUE(x.strokes[0][0].y == 9 && p.x == 9 && p.y == 0 && q.x == 9 && q.y == 9);
  const Glyph& o = glyphs['o' - kFirstGlyph];
  ASSERT_EQ(o.strokes.size(), 1u);
  EXPECT_DOUBLE_EQ(o.right, 15);
  EXPECT_GT(o.strokes[0].size(), 10u);  // the curves flattened, not cut to their ends
  EXPECT_DOUBLE_EQ(o.strokes[0].back().x, o.strokes[0].front().x);
  EXPECT_EQ(GlyphFor(U'\u00E9', glyphs).right, 12);  // not one made with a mark
  EXPECT_TRUE(HasGlyph(U'\u00E9', glyphs) && !HasGlyph(U'y', glyphs));

  // <hkern> by characters (u1, u2, a list) and by glyph names (g1, g2) brings the pair's second
  // glyph closer by k, and no other pair: kerned.svg's U, V and W are one shape, only A V, A W
  // and T W kerned, by 100 and 200 units (3 and 6 of the hand's, 12 and 24 pixels).
  ASSERT_EQ(ReadHand(std::string(TESTS_DIR) + "/fonts/kerned.svg", &kerned), "");
  const auto second = [&kerned](const std::string& pair) {
    return WordStrokes(pair, kerned, kDefaultSize).back().front().x;
  };
  EXPECT_DOUBLE_EQ(second("AU") - second("AV"), 12);
  EXPECT_DOUBLE_EQ(second("AU") - second("AW"), 12);
  EXPECT_DOUBLE_EQ(second("TU") - second("TW"), 24);
  EXPECT_DOUBLE_EQ(second("UA"), second("VA"));  // the pair's order counts
  EXPECT_DOUBLE_EQ(second("TU"), second("TV"));
}

TEST(SvgFont, HostileFilesAreRefusedInOneLine) {
  std::string many, deep = "<svg>";
  for (int i = 0; i < 100000; ++i) deep += "<g>", many += i < 1000 ? "a," : "";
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
      {Font("<hkern u1=\"" + many + "\" g2=\"" + many + "\" k=\"1\"/>"),
       "more than 200000 kerning pairs"},
      {std::string(40, '\n') + "<svg><font><glyph unicode=\"a\" d=\"M 0\"/></font></svg>",
       "line 41: glyph U+0061"},
  };
  for (const auto& [text, why] : kRefused) {
    std::vector<Glyph> glyphs;
    const std::string said = ParseSvgFont(text, &glyphs);
    EXPECT_TRUE(Has(said, why) && !Has(said, "\n")) << text << ": " << said;
  }
  std::vector<Glyph> glyphs;
  EXPECT_TRUE(Has(ParseSvgFont(deep, &glyphs), "nest deeper"));
  EXPECT_TRUE(Has(ReadSvgFont("/dev/zero", &glyphs), "not a regular file"));
  EXPECT_NE(ReadSvgFont("/nonexistent.svg", &glyphs), "");
}

// The real fonts: EMS Allure is a joined script, whose "minimum summer" is written as four lines
// of the pen (the two words, the dots of the two i), far fewer than its strokes; Hershey Sans is
// a print hand, which lifts between letters.
TEST(SvgFont, InkscapesFontsAreReadAndTheScriptJoins) {
  const std::string folder = SVG_FONTS;  // scripts/inkscape-fonts.sh unpacks them there
  std::vector<Glyph> allure, sans;
  ASSERT_EQ(ReadHand(folder + "/EMSAllure.svg", &allure), "");
  ASSERT_EQ(ReadHand(folder + "/HersheySans1.svg", &sans), "");
  EXPECT_TRUE(allure['m' - kFirstGlyph].joins && !sans['m' - kFirstGlyph].joins);
  EXPECT_EQ(ScriptsOf(allure), "Latin");
  EXPECT_EQ(WordStrokes("minimum summer", allure, kDefaultSize).size(), 4u);
  const std::size_t print = WordStrokes("minimum", sans, kDefaultSize).size();
  std::size_t strokes = 0;
  for (char c : std::string("minimum")) strokes += sans[c - kFirstGlyph].strokes.size();
  EXPECT_TRUE(print >= 7 && print <= strokes) << print << " of " << strokes;
}

}  // namespace
