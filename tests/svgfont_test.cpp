// Single-line SVG fonts: a small font of every path command read into the hand's units, the
// real fonts Inkscape ships (unpacked by scripts/inkscape-fonts.sh, which the test set-up runs),
// hostile files each refused in one line, and Hershey's Greek face offered as a Greek hand.
#include "svgfont.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <tuple>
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

// tiny.svg's x is M L then m l, 400 units wide at 9 units to 300, each line a straight cubic;
// its o is a C and an S closed by Z, as wide as the font's advance; its é is its own.
TEST(SvgFont, EveryPathCommandAndKerningIsReadIntoTheHandsUnits) {
  std::vector<Glyph> glyphs, kerned;
  ASSERT_EQ(ReadSvgFont(std::string(TESTS_DIR) + "/fonts/tiny.svg", &glyphs), "");
  const Glyph& x = glyphs['x' - kFirstGlyph];
  ASSERT_EQ(x.strokes.size(), 2u);
  EXPECT_DOUBLE_EQ(x.right, 12);
  // y = 0 is the baseline; the m l is relative to the moveto.
  ASSERT_TRUE(x.strokes[0].size() == 4 && x.strokes[1].size() == 4);
  const FontPoint p = x.strokes[0][3], q = x.strokes[1][3], third = x.strokes[0][1];
  EXPECT_TRUE(x.strokes[0][0].y == 9 && p.x == 9 && p.y == 0 && q.x == 9 && q.y == 9);
  EXPECT_TRUE(third.handle && third.x == 3 && third.y == 6 && !p.handle);
  // The o's points and handles: the S's first handle is the C's last mirrored through their
  // joint, and Z closes the curve with a line.
  const Glyph& o = glyphs['o' - kFirstGlyph];
  ASSERT_EQ(o.strokes.size(), 1u);
  EXPECT_DOUBLE_EQ(o.right, 15);
  const std::vector<std::array<double, 3>> kO = {{0, 4.5, 0}, {0, 0, 1},  {9, 0, 1},   {9, 4.5, 0},
                                                 {9, 9, 1},   {0, 9, 1},  {0, 4.5, 0}, {0, 4.5, 1},
                                                 {0, 4.5, 1}, {0, 4.5, 0}};
  ASSERT_EQ(o.strokes[0].size(), kO.size());
  for (std::size_t k = 0; k < kO.size(); ++k) {
    const FontPoint at = o.strokes[0][k];
    EXPECT_TRUE(at.x == kO[k][0] && at.y == kO[k][1] && at.handle == (kO[k][2] == 1)) << k;
  }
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

// The curves of the one stroke the pen makes for text, in pixels at the largest size, where a
// font unit of these fonts is 0.42 of a pixel.
std::vector<Cubic> Written(const std::string& text, const std::string& glyphs) {
  std::vector<Glyph> font;
  EXPECT_EQ(ParseSvgFont(Font(glyphs), &font), "");
  const auto strokes = WordStrokes(text, font, kLargestSize);
  EXPECT_EQ(strokes.size(), 1u) << text;
  return strokes.empty() ? std::vector<Cubic>() : StrokeCurves(strokes[0]);
}

bool Equal(const Cubic& c, std::array<int, 8> p) {
  for (int k = 0; k < 8; ++k)
    if (c.p[k] != p[k]) return false;
  return true;
}

// A C reaches the pen as that cubic, its points scaled (from 300 units to 126 pixels, y down from
// the baseline at 126), and a Q as the cubic that raises it exactly; two such letters join with
// a curve that leaves the one and enters the other on the headings of their own ends.
TEST(SvgFont, APathsCurvesAreThePensCubics) {
  const std::string c = "<glyph unicode=\"c\" d=\"M 0 0 C 0 300 300 300 300 0\"/>";
  std::vector<Cubic> curves = Written("cc", c);
  ASSERT_EQ(curves.size(), 3u);
  EXPECT_TRUE(Equal(curves[0], {0, 126, 0, 0, 126, 0, 126, 126}));
  EXPECT_TRUE(Equal(curves[1], {126, 126, 126, 154, 210, 154, 210, 126}));  // down, then up
  EXPECT_TRUE(Equal(curves[2], {210, 126, 210, 0, 336, 0, 336, 126}));
  curves = Written("q", "<glyph unicode=\"q\" d=\"M 0 0 Q 150 300 300 0\"/>");
  ASSERT_EQ(curves.size(), 1u);
  EXPECT_TRUE(Equal(curves[0], {0, 126, 42, 42, 84, 42, 126, 126}));
}

// A stroke that begins partway along the cubic just drawn, at the top of an arch, is reached
// back along the arch itself: every point of the pen's way there lies on the arch's ink.
TEST(SvgFont, AStrokeFromMidCurveIsReachedBackAlongTheCurve) {
  const auto curves =
      Written("u", "<glyph unicode=\"u\" d=\"M 0 0 C 0 300 300 300 300 0 M 150 225 L 150 -100\"/>");
  ASSERT_EQ(curves.size(), 3u);
  const auto at = [](const Cubic& c, double t) {
    const double s = 1 - t, w[4] = {s * s * s, 3 * s * s * t, 3 * s * t * t, t * t * t};
    std::array<double, 2> p = {0, 0};
    for (int k = 0; k < 4; ++k) p = {p[0] + w[k] * c.p[2 * k], p[1] + w[k] * c.p[2 * k + 1]};
    return p;
  };
  for (int i = 0; i <= 32; ++i) {
    const auto way = at(curves[1], i / 32.0);
    double off = 1e9;
    for (int j = 0; j <= 512; ++j) {
      const auto ink = at(curves[0], j / 512.0);
      off = std::min(off, std::hypot(way[0] - ink[0], way[1] - ink[1]));
    }
    EXPECT_LE(off, 1.5) << "at " << i << "/32 of the way back";
  }
}

// Arcs of a turned ellipse (radii 150 and 75 units, turned 30 degrees, its centre at 400, 400)
// from one angle on it to another, every way round: each is cubics of a quarter turn at most that
// keep within a pixel of the ellipse, ending where the arc ends. The arcs that sweep up the short
// way, or down the long way, go round the other ellipse through the two ends, whose centre is
// this one's mirrored through the middle of the chord.
TEST(SvgFont, AnArcIsCubicsOnItsEllipse) {
  const double kPi = std::acos(-1), turn = kPi / 6, rx = 150, ry = 75, scale = 126.0 / 300;
  auto on = [&](double a, double* x, double* y) {
    *x = 400 + rx * std::cos(a) * std::cos(turn) - ry * std::sin(a) * std::sin(turn);
    *y = 400 + rx * std::cos(a) * std::sin(turn) + ry * std::sin(a) * std::cos(turn);
  };
  double sx, sy, ex, ey;
  on(0.3, &sx, &sy);
  on(2.0, &ex, &ey);
  // The sweep runs the angle up, and the large arc goes the long way: so many quarter turns.
  const std::tuple<std::string, std::size_t, bool> kArcs[] = {
      {"0 1", 2, false}, {"1 0", 3, false}, {"1 1", 3, true}, {"0 0", 2, true}};
  for (const auto& [flags, pieces, mirrored] : kArcs) {
    const double cx = mirrored ? sx + ex - 400 : 400, cy = mirrored ? sy + ey - 400 : 400;
    const std::string d = "M " + std::to_string(sx) + " " + std::to_string(sy) + " A 150 75 30 " +
                          flags + " " + std::to_string(ex) + " " + std::to_string(ey);
    const std::vector<Cubic> curves = Written("a", "<glyph unicode=\"a\" d=\"" + d + "\"/>");
    ASSERT_EQ(curves.size(), pieces) << flags;
    EXPECT_TRUE(curves.back().p[6] == std::lround(ex * scale) &&
                curves.back().p[7] == std::lround(126 - ey * scale));
    double worst = 0;
    for (const Cubic& c : curves)
      for (double t = 0; t <= 1; t += 0.125) {
        const double u = 1 - t, w[4] = {u * u * u, 3 * u * u * t, 3 * u * t * t, t * t * t};
        double x = 0, y = 0;
        for (int k = 0; k < 4; ++k) x += w[k] * c.p[2 * k], y += w[k] * c.p[2 * k + 1];
        // Back to the ellipse's own axes, in units, where it is the unit circle.
        const double dx = x / scale - cx, dy = (126 - y) / scale - cy;
        const double along = (dx * std::cos(turn) + dy * std::sin(turn)) / rx;
        const double across = (-dx * std::sin(turn) + dy * std::cos(turn)) / ry;
        worst = std::max(worst, std::fabs(std::hypot(along, across) - 1) * ry * scale);
      }
    EXPECT_LT(worst, 1) << flags;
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

// Hershey's Greek face is offered by name and listed as Greek. Each Greek letter is the glyph
// drawn in the Latin letter's place that shows it, at the hand's scale: a to x are α to ω, with no
// final sigma between ρ and σ, and likewise the capitals; the Latin letters are left out.
TEST(Hands, TheGreekFaceWritesGreekLetters) {
  const std::string path = HandPath("greeks");
  EXPECT_EQ(path, std::string(kHersheyFolder) + "/greeks.jhf");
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
    for (std::size_t k = 0; k < letters.size(); ++k) {
      const Glyph g = GlyphFor(letters[k], greek), drawn = raw[latin + k - kFirstGlyph];
      ASSERT_EQ(g.strokes.size(), drawn.strokes.size()) << latin << k;
      for (std::size_t s = 0; s < g.strokes.size(); ++s) {
        ASSERT_EQ(g.strokes[s].size(), drawn.strokes[s].size()) << latin << k;
        for (std::size_t i = 0; i < g.strokes[s].size(); ++i)
          EXPECT_NEAR(g.strokes[s][i].x, drawn.strokes[s][i].x * scale, 1e-9) << latin << k;
      }
    }
  EXPECT_FALSE(HasGlyph(U'a', greek) || HasGlyph(U'Z', greek) || greek['m' - kFirstGlyph].joins);
  EXPECT_TRUE(WordStrokes("abc", greek, kDefaultSize).empty());
}

}  // namespace
