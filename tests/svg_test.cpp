// The self-playing SVG: each line hidden until its pen begins and whole from its last stamp, its
// curves paced as their stamps go, the strip moving and standing as it did, the paper; and the
// script's pass recorded as it is drawn.
#include "svg.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "main3.h"
#include "record.h"
#include "stand.h"

namespace {

using Strings = std::vector<std::string>;

// Every value of the attribute name in the document, in order.
Strings All(const std::string& doc, const std::string& name) {
  Strings found;
  const std::string key = " " + name + "=\"";
  for (std::size_t at = doc.find(key); at != std::string::npos; at = doc.find(key, at + 1)) {
    const std::size_t from = at + key.size();
    found.push_back(doc.substr(from, doc.find('"', from) - from));
  }
  return found;
}

// A straight curve of 140 stamps, its controls a third of the way from each end.
SvgCurve Curve(double x0, double y0, double x3, double y3, double start, double end) {
  const double dx = (x3 - x0) / 3, dy = (y3 - y0) / 3;
  return {{x0, y0, x0 + dx, y0 + dy, x3 - dx, y3 - dy, x3, y3}, 140, start, end};
}

SvgPass Plain(std::vector<SvgCurve> curves, double end) {
  return {1024, 768, 1024, 768, 18, {40, 110, 230}, false, {255, 255, 240}, std::move(curves),
          {},   end, 1};
}

// Curves that meet are one path, standing while the pen waits between them; one elsewhere is a
// path hidden until it begins; a pen standing still at a line's end and a curve off the strip
// add nothing. Transparent paper is none, and half size shows the same picture.
TEST(SvgDocument, CurvesThatJoinAreOneLineAndOthersBeginAnother) {
  SvgPass pass = Plain({Curve(100, 100, 200, 100, 0, 1), Curve(200, 100, 200, 200, 2, 3),
                        Curve(200, 200, 200, 200, 3, 3.5), Curve(500, 500, 600, 500, 3.5, 4),
                        Curve(500, -100, 600, -100, 4, 4.5)},
                       4.5);
  std::string doc = SvgDocument(pass);
  EXPECT_EQ(SvgLines(pass), 2);
  EXPECT_EQ(All(doc, "d"), (Strings{"M100 100c33.3 0 66.7 0 100 0c0 33.3 0 66.7 0 100",
                                    "M500 500c33.3 0 66.7 0 100 0"}));
  // Half drawn at 1 s, standing to 2 s, whole at 3 s; the second from 3.5 to 4 s; a 5.5 s loop.
  EXPECT_EQ(All(doc, "values"), (Strings{"1;.5;.5;0;0", "1.5;1;0;0"}));
  EXPECT_EQ(All(doc, "keyTimes"), (Strings{"0;.1818;.3636;.5455;1", "0;.6364;.7273;1"}));
  EXPECT_EQ(All(doc, "dur"), (Strings{"5.5s", "5.5s"}));
  EXPECT_TRUE(Has(doc, " stroke=\"#286ee6\" stroke-width=\"18\" ")) << doc;
  EXPECT_TRUE(Has(doc, "<rect x=\"0\" y=\"0\" width=\"1024\" height=\"768\" fill=\"#fffff0\"/>"));

  pass.transparent = true, pass.shownw = 512, pass.shownh = 384;
  doc = SvgDocument(pass);
  EXPECT_FALSE(Has(doc, "<rect"));
  EXPECT_TRUE(Has(doc, "width=\"512\" height=\"384\" viewBox=\"0 0 1024 768\""));
}

// A curve whose controls lie at its ends starts and ends slowly: stamps at even steps of its
// parameter, its line's pacing follows the length they have reached.
TEST(SvgDocument, EachCurvesPacingFollowsItsStamps) {
  SvgPass pass = Plain({Curve(100, 300, 700, 300, 0, 1)}, 1);
  pass.curves[0].p[2] = 100, pass.curves[0].p[4] = 700;
  const Strings splines = All(SvgDocument(pass), "keySplines");
  double y1, y2;
  ASSERT_EQ(std::sscanf(splines.at(0).c_str(), "%*f %lf %*f %lf", &y1, &y2), 2);
  for (double s : {0.2, 0.35, 0.5, 0.65, 0.8}) {
    const double u = std::min(1.0, s * 140 / 139);
    const double reached = 3 * u * u - 2 * u * u * u;  // x is 100 + 600 (3u^2 - 2u^3)
    const double paced = 3 * (1 - s) * (1 - s) * s * y1 + 3 * (1 - s) * s * s * y2 + s * s * s;
    EXPECT_NEAR(paced, reached, 0.02) << "at " << s << " of the curve's time: " << splines[0];
  }
}

// The strip's path keeps the moments its pace changes, not those on a straight run, and stands
// through the hold; a strip that never moves has no path.
TEST(SvgDocument, TheStripMovesAndStandsAsItDid) {
  SvgPass pass = Plain({Curve(900, 100, 1000, 100, 0, 3)}, 3);
  pass.strip = {{0, 0}, {0.5, 350}, {1, 700}, {2, 700}, {2.5, 1050}, {3, 1400}};
  const std::string doc = SvgDocument(pass);
  EXPECT_EQ(All(doc, "values")[0], "0;-700;-700;-1400;-1400");
  EXPECT_EQ(All(doc, "keyTimes")[0], "0;.25;.5;.75;1");
  pass.strip = {{0, 0}, {3, 0}};
  EXPECT_FALSE(Has(SvgDocument(pass), "animateTransform"));
}

using SvgRecordTest = Stand;

// The script's two words, each one line of the pen's 44 curves with the ball's middle on them,
// each curve drawn in its tenth of a second.
TEST_F(SvgRecordTest, TheScriptIsItsTwoWordsCurveByCurve) {
  destroy_bitmap(ball);
  ball = load_bitmap(BALL_FILE, nullptr);
  Captured(1, [] { ASSERT_TRUE(RecordPass(WritePass, "pass.svg", Plan(0, false))); });
  std::ifstream in("pass.svg");
  const std::string doc(std::istreambuf_iterator<char>(in), {});
  const Strings paths = All(doc, "d");
  ASSERT_EQ(paths.size(), 2u);
  // The first curve from (550, 150), the ball's middle 9 pixels in; world begins at (840, 380)
  // once the strip has moved 1260 pixels: that far right on the strip.
  EXPECT_EQ(paths[0].rfind("M559 159c-23-148 151-6 218-131c", 0), 0u) << paths[0];
  EXPECT_EQ(paths[1].rfind("M2109 389c", 0), 0u) << paths[1];
  const std::string d = paths[0] + paths[1];
  EXPECT_EQ(std::count(d.begin(), d.end(), 'c') + std::count(d.begin(), d.end(), 's'), 44);
  // The strip moves 3080 pixels in the 4.4 s of the pass and stands a second; Hello's 18 curves
  // take 1.8 s of the 5.4: its line is whole from a third of the loop, and world begins then.
  const Strings values = All(doc, "values"), times = All(doc, "keyTimes");
  EXPECT_EQ(values[0], "0;-3080;-3080");
  EXPECT_EQ(std::count(times[1].begin(), times[1].end(), ';'), 19);
  EXPECT_EQ(times[1].substr(0, 7), "0;.0185");
  EXPECT_EQ(times[1].substr(times[1].size() - 8), ";.3333;1");
  EXPECT_EQ(times[2].substr(0, 7), "0;.3333");
}

}  // namespace
