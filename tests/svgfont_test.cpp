// Single-line SVG fonts: every path command read into the hand's units, Inkscape's own fonts
// (scripts/inkscape-fonts.sh unpacks them), hostile files refused, and Hershey's Greek face.
#include "svgfont.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

#include "hands.h"
#include "lettering.h"
#include "letters.h"
#include "stand.h"

namespace {

using Curves = std::vector<std::array<int, 8>>;

std::string Font(const std::string& inside) {
  return "<svg><defs><font horiz-adv-x=\"500\"><font-face x-height=\"300\"/>" + inside +
         "</font></defs></svg>";
}

// Strokes as "x,y" a point and "(x,y)" a handle, each ended by "|", scaled about the baseline.
std::string Points(const std::vector<std::vector<FontPoint>>& strokes, double scale = 1) {
  std::string text;
  char at[64];
  for (const auto& stroke : strokes) {
    for (FontPoint p : stroke) {
      std::snprintf(at, sizeof at, p.handle ? "(%g,%g) " : "%g,%g ", p.x * scale,
                    kFontBaseline + (p.y - kFontBaseline) * scale);
      text += at;
    }
    text += "| ";
  }
  return text;
}

// tiny.svg (9 units to 300): x is M L m l, 400 wide; o is C S Z, the font's advance wide; é its
// own. kerned.svg: U V W one shape; A V, A W (u1 u2) and T W (g1 g2) kerned by 12 and 24 pixels.
TEST(SvgFont, EveryPathCommandAndKerningIsReadIntoTheHandsUnits) {
  std::vector<Glyph> glyphs, kerned;
  ASSERT_EQ(ReadSvgFont(std::string(TESTS_DIR) + "/fonts/tiny.svg", &glyphs), "");
  const Glyph &x = glyphs['x' - kFirstGlyph], &o = glyphs['o' - kFirstGlyph];
  EXPECT_EQ(Points(x.strokes), "0,9 (3,6) (6,3) 9,0 | 0,0 (3,3) (6,6) 9,9 | ");
  // The S's first handle is the C's last mirrored through their joint; Z closes with a line.
  EXPECT_EQ(Points(o.strokes),
            "0,4.5 (0,0) (9,0) 9,4.5 (9,9) (0,9) 0,4.5 (0,4.5) (0,4.5) 0,4.5 | ");
  EXPECT_TRUE(x.right == 12 && o.right == 15) << x.right << " " << o.right;
  EXPECT_EQ(GlyphFor(U'\u00E9', glyphs).right, 12);  // not one made with a mark
  EXPECT_TRUE(HasGlyph(U'\u00E9', glyphs) && !HasGlyph(U'y', glyphs));

  ASSERT_EQ(ReadHand(std::string(TESTS_DIR) + "/fonts/kerned.svg", &kerned), "");
  const auto second = [&kerned](const std::string& pair) {
    return WordStrokes(pair, kerned, kDefaultSize).back().front().x;
  };
  // The order counts: V after A comes closer, A after V does not.
  const std::tuple<const char*, const char*, double> kPairs[] = {
      {"AU", "AV", 12}, {"AU", "AW", 12}, {"TU", "TW", 24}, {"UA", "VA", 0}, {"TU", "TV", 0}};
  for (const auto& [plain, kern, by] : kPairs)
    EXPECT_DOUBLE_EQ(second(plain) - second(kern), by) << kern;
}

// The curves of the one stroke the pen makes for text at the largest size (a unit is 0.42 pixel).
Curves Written(const std::string& text, const std::string& glyphs) {
  std::vector<Glyph> font;
  EXPECT_EQ(ParseSvgFont(Font(glyphs), &font), "");
  const auto strokes = WordStrokes(text, font, kLargestSize);
  EXPECT_EQ(strokes.size(), 1u) << text;
  Curves curves;
  if (!strokes.empty())
    for (const Cubic& c : StrokeCurves(strokes[0]))
      curves.push_back({c.p[0], c.p[1], c.p[2], c.p[3], c.p[4], c.p[5], c.p[6], c.p[7]});
  return curves;
}

// C as that cubic (y down from the baseline at 126), Q as the cubic raising it, joined on their
// ends' headings; an arc every way round as quarter turns at most, within a pixel of its ellipse.
TEST(SvgFont, APathsCurvesAreThePensCubics) {
  EXPECT_EQ(Written("cc", "<glyph unicode=\"c\" d=\"M 0 0 C 0 300 300 300 300 0\"/>"),
            (Curves{{0, 126, 0, 0, 126, 0, 126, 126},
                    {126, 126, 126, 154, 210, 154, 210, 126},  // down, then up
                    {210, 126, 210, 0, 336, 0, 336, 126}}));
  EXPECT_EQ(Written("q", "<glyph unicode=\"q\" d=\"M 0 0 Q 150 300 300 0\"/>"),
            (Curves{{0, 126, 42, 42, 84, 42, 126, 126}}));
  const double turn = std::acos(-1) / 6, cs = std::cos(turn), sn = std::sin(turn);
  const double rx = 150, ry = 75, scale = 126.0 / 300;
  const auto on = [&](double a) {
    return std::array<double, 2>{400 + rx * std::cos(a) * cs - ry * std::sin(a) * sn,
                                 400 + rx * std::cos(a) * sn + ry * std::sin(a) * cs};
  };
  const auto [sx, sy] = on(0.3);
  const auto [ex, ey] = on(2.0);
  // The sweep runs the angle up, and the large arc goes the long way: so many quarter turns.
  const std::tuple<std::string, std::size_t, bool> kArcs[] = {
      {"0 1", 2, false}, {"1 0", 3, false}, {"1 1", 3, true}, {"0 0", 2, true}};
  for (const auto& [flags, pieces, mirrored] : kArcs) {
    // Up the short way or down the long: round the ellipse whose centre is mirrored in the chord.
    const double cx = mirrored ? sx + ex - 400 : 400, cy = mirrored ? sy + ey - 400 : 400;
    const std::string d = "M " + std::to_string(sx) + " " + std::to_string(sy) + " A 150 75 30 " +
                          flags + " " + std::to_string(ex) + " " + std::to_string(ey);
    const Curves curves = Written("a", "<glyph unicode=\"a\" d=\"" + d + "\"/>");
    ASSERT_EQ(curves.size(), pieces) << flags;
    EXPECT_TRUE(curves.back()[6] == std::lround(ex * scale) &&
                curves.back()[7] == std::lround(126 - ey * scale));
    double worst = 0;
    for (const auto& c : curves)
      for (double t = 0; t <= 1; t += 0.125) {
        const double u = 1 - t, w[4] = {u * u * u, 3 * u * u * t, 3 * u * t * t, t * t * t};
        double x = 0, y = 0;
        for (int k = 0; k < 4; ++k) x += w[k] * c[2 * k], y += w[k] * c[2 * k + 1];
        // In units and the ellipse's own axes, where it is the unit circle.
        const double dx = x / scale - cx, dy = (126 - y) / scale - cy;
        const double r = std::hypot((dx * cs + dy * sn) / rx, (dy * cs - dx * sn) / ry);
        worst = std::max(worst, std::fabs(r - 1) * ry * scale);
      }
    EXPECT_LT(worst, 1) << flags;
  }
}

// A stroke that begins partway along the cubic just drawn, a quarter along an arch, is reached
// back along the arch itself: every point of the pen's way there lies on the arch's ink.
TEST(SvgFont, AStrokeFromMidCurveIsReachedBackAlongTheCurve) {
  const Curves curves = Written(
      "u",
      "<glyph unicode=\"u\" d=\"M 0 0 C 0 300 300 300 300 0 M 46.875 168.75 L 46.875 -100\"/>");
  ASSERT_EQ(curves.size(), 3u);
  const auto at = [](const std::array<int, 8>& c, double t) {
    const double u = 1 - t, w[4] = {u * u * u, 3 * u * u * t, 3 * u * t * t, t * t * t};
    double x = 0, y = 0;
    for (int k = 0; k < 4; ++k) x += w[k] * c[2 * k], y += w[k] * c[2 * k + 1];
    return std::array<double, 2>{x, y};
  };
  for (int i = 0; i <= 32; ++i) {
    const auto [x, y] = at(curves[1], i / 32.0);
    double off = 1e9;
    for (int j = 0; j <= 512; ++j) {
      const auto [inkx, inky] = at(curves[0], j / 512.0);
      off = std::min(off, std::hypot(x - inkx, y - inky));
    }
    EXPECT_LE(off, 1.5) << "at " << i << "/32 of the way back";
  }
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
      {"<!DOCTYPE svg [<!ENTITY a \"aaaa\">]><svg>&a;</svg>", "line 1: declares an entity"},
      {"<!DOCTYPE svg [<!ENTITY x SYSTEM \"/etc/passwd\">]><svg>&x;</svg>", "declares an entity"},
      {"<svg>&undefined;</svg>", "not XML"},
      {Font("<hkern u1=\"a\" u2=\"b\"/>"), "<hkern> has no k"},
      {Font("<hkern u1=\"a\" u2=\"b\" k=\"inf\"/>"), "<hkern> has no k, or one out of range"},
      {Font("<hkern u1=\"" + many + "\" g2=\"" + many + "\" k=\"1\"/>"),
       "more than 200000 kerning pairs"},
      {std::string(40, '\n') + Font("<glyph unicode=\"a\" d=\"M\"/>"), "line 41: glyph U+0061"},
      {deep, "nest deeper"}};
  std::vector<Glyph> glyphs;
  for (const auto& [text, why] : kRefused) {
    const std::string said = ParseSvgFont(text, &glyphs);
    EXPECT_TRUE(Has(said, why) && !Has(said, "\n")) << text.substr(0, 200) << ": " << said;
  }
  EXPECT_TRUE(Has(ReadSvgFont("/dev/zero", &glyphs), "not a regular file"));
  EXPECT_NE(ReadSvgFont("/nonexistent.svg", &glyphs), "");
}

// Allure joins: "minimum summer" is its words and two dots of i. Hershey Sans, a print hand, lifts.
TEST(SvgFont, InkscapesFontsAreReadAndTheScriptJoins) {
  const std::string folder = SVG_FONTS;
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

// Hershey's Greek face draws α to ω at a to x (no ς between ρ and σ), the capitals likewise: each
// moves to its Greek letter at the hand's scale, and the Latin letters are left out.
TEST(Hands, TheGreekFaceWritesGreekLetters) {
  const std::string path = HandPath("greeks");
  std::vector<Glyph> greek, raw;
  ASSERT_EQ(ReadHand(path, &greek), "");
  ASSERT_EQ(ReadFont(path, &raw), "");
  EXPECT_EQ(ScriptsOf(greek), "Greek");
  EXPECT_TRUE(Has(HandList(), "\ngreeks\tGreek\n"));
  const Glyph alpha = GlyphFor(U'α', greek), a = raw['a' - kFirstGlyph];
  const double scale = (alpha.right - alpha.left) / (a.right - a.left);
  const std::pair<std::u32string, char> kAlphabets[] = {{U"αβγδεζηθικλμνξοπρστυφχψω", 'a'},
                                                        {U"ΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤΥΦΧΨΩ", 'A'}};
  for (const auto& [letters, latin] : kAlphabets)
    for (std::size_t k = 0; k < letters.size(); ++k)
      EXPECT_EQ(Points(GlyphFor(letters[k], greek).strokes),
                Points(raw[latin + k - kFirstGlyph].strokes, scale))
          << latin << k;
  EXPECT_FALSE(HasGlyph(U'Z', greek) || greek['m' - kFirstGlyph].joins);
  EXPECT_TRUE(WordStrokes("abc", greek, kDefaultSize).empty());
  // A print face lifts between strokes apart: Ξ is three bars, not a zigzag through them.
  EXPECT_EQ(WordStrokes("\u039e", greek, kDefaultSize).size(), 3u);
}

}  // namespace
