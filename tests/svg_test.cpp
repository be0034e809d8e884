// The self-playing SVG: each line hidden until its pen begins and whole from its last stamp, its
// curves paced as their stamps go, joined curves one line, the strip moving and standing as it
// did, the paper and the bars; and the script's pass recorded as it is drawn.
#include "svg.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "main3.h"
#include "record.h"
#include "stand.h"
#include "stopping.h"

namespace {

// Every value of the attribute name in the document, in order.
std::vector<std::string> All(const std::string& doc, const std::string& name) {
  std::vector<std::string> found;
  const std::string key = " " + name + "=\"";
  for (std::size_t at = doc.find(key); at != std::string::npos; at = doc.find(key, at + 1)) {
    const std::size_t from = at + key.size();
    found.push_back(doc.substr(from, doc.find('"', from) - from));
  }
  return found;
}

std::vector<double> Numbers(const std::string& list) {
  std::vector<double> out;
  std::string item;
  std::istringstream in(list);
  while (std::getline(in, item, ';')) out.push_back(std::stod(item));
  return out;
}

SvgPass Plain() {
  SvgPass pass;
  pass.width = pass.shownw = pass.drawnw = 1024;
  pass.height = pass.shownh = pass.drawnh = 768;
  pass.pen = 18;
  pass.ink = {40, 110, 230};
  return pass;
}

SvgCurve Curve(double x0, double y0, double x3, double y3, double start, double end) {
  SvgCurve c;
  const double p[8] = {x0,
                       y0,
                       x0 + (x3 - x0) / 3,
                       y0 + (y3 - y0) / 3,
                       x0 + 2 * (x3 - x0) / 3,
                       y0 + 2 * (y3 - y0) / 3,
                       x3,
                       y3};
  std::copy(p, p + 8, c.p);
  c.samples = 140;
  c.start = start;
  c.end = end;
  return c;
}

// A line drawn from 1 s to 2 s of a 3 s pass held 1 s: hidden (its dash before the path) until
// 1 s, drawn to 2 s, then whole to the end of the loop, which starts again after the hold.
TEST(SvgDocument, ALineIsHiddenUntilItsPenBeginsAndWholeFromItsLastStamp) {
  SvgPass pass = Plain();
  pass.curves = {Curve(100, 100, 400, 100, 1, 2)};
  pass.end = 3;
  const std::string doc = SvgDocument(pass);
  EXPECT_EQ(All(doc, "dur"), std::vector<std::string>{"4s"});
  EXPECT_EQ(All(doc, "values"), std::vector<std::string>{"1.5;1;0;0"});
  EXPECT_EQ(All(doc, "keyTimes"), std::vector<std::string>{"0;.25;.5;1"});
  EXPECT_EQ(All(doc, "repeatCount"), std::vector<std::string>{"indefinite"});
  EXPECT_EQ(doc.find("<script"), std::string::npos);
  EXPECT_EQ(All(doc, "stroke-width"), std::vector<std::string>{"18"});
  EXPECT_EQ(All(doc, "stroke"), std::vector<std::string>{"#286ee6"});
}

// Curves that begin where the last ended are one path, its dash standing while the pen waits
// between them; a curve elsewhere starts a path of its own; a pen standing still where a line
// ends, and a curve wholly off the strip, add nothing.
TEST(SvgDocument, CurvesThatJoinAreOneLineAndOthersBeginAnother) {
  SvgPass pass = Plain();
  pass.curves = {Curve(100, 100, 200, 100, 0, 1), Curve(200, 100, 200, 200, 2, 3),
                 Curve(200, 200, 200, 200, 3, 3.5), Curve(500, 500, 600, 500, 3.5, 4),
                 Curve(500, -100, 600, -100, 4, 4.5)};
  pass.end = 4.5;
  const std::string doc = SvgDocument(pass);
  EXPECT_EQ(SvgLines(pass), 2);
  const std::vector<std::string> paths = All(doc, "d");
  ASSERT_EQ(paths.size(), 2u);
  EXPECT_EQ(paths[0], "M100 100c33.3 0 66.7 0 100 0c0 33.3 0 66.7 0 100");
  EXPECT_EQ(paths[1], "M500 500c33.3 0 66.7 0 100 0");
  const std::vector<std::string> times = All(doc, "keyTimes");
  // From 0 s the first line is half drawn at 1 s, stands until 2 s, whole at 3 s.
  EXPECT_EQ(All(doc, "values")[0], "1;.5;.5;0;0");
  EXPECT_EQ(times[0], "0;.1818;.3636;.5455;1");
  EXPECT_EQ(All(doc, "values")[1], "1.5;1;0;0");
}

// The pen's stamps are at even steps of the curve's parameter, not of its length: a curve whose
// controls lie at its ends starts and ends slowly, and the line's pacing over its time follows
// the length its stamps have reached.
TEST(SvgDocument, EachCurvesPacingFollowsItsStamps) {
  SvgPass pass = Plain();
  SvgCurve c;
  const double p[8] = {100, 300, 100, 300, 700, 300, 700, 300};
  std::copy(p, p + 8, c.p);
  c.samples = 140;
  c.start = 0;
  c.end = 1;
  pass.curves = {c};
  pass.end = 1;
  const std::string doc = SvgDocument(pass);
  const std::vector<std::string> splines = All(doc, "keySplines");
  ASSERT_EQ(splines.size(), 1u);
  double x1, y1, x2, y2;
  ASSERT_EQ(std::sscanf(splines[0].c_str(), "%lf %lf %lf %lf", &x1, &y1, &x2, &y2), 4);
  EXPECT_NEAR(x1, 1.0 / 3, 0.01);
  EXPECT_NEAR(x2, 2.0 / 3, 0.01);
  for (double s : {0.2, 0.35, 0.5, 0.65, 0.8}) {
    const double u = std::min(1.0, s * 140 / 139);
    // This curve's x is 100 + 600 (3u^2 - 2u^3), its length along as far.
    const double reached = 3 * u * u - 2 * u * u * u;
    const double paced = 3 * (1 - s) * (1 - s) * s * y1 + 3 * (1 - s) * s * s * y2 + s * s * s;
    EXPECT_NEAR(paced, reached, 0.02) << "at " << s << " of the curve's time: " << splines[0];
  }
}

// The strip's path keeps each moment where its pace changes, and leaves out the moments on a
// straight run; it stands through the hold.
TEST(SvgDocument, TheStripMovesAndStandsAsItDid) {
  SvgPass pass = Plain();
  pass.curves = {Curve(900, 100, 1000, 100, 0, 3)};
  pass.strip = {{0, 0}, {0.5, 350}, {1, 700}, {2, 700}, {2.5, 1050}, {3, 1400}};
  pass.end = 3;
  const std::string doc = SvgDocument(pass);
  const std::vector<std::string> values = All(doc, "values");
  const std::vector<std::string> times = All(doc, "keyTimes");
  ASSERT_EQ(values.size(), 2u);
  EXPECT_EQ(values[0], "0;-700;-700;-1400;-1400");
  EXPECT_EQ(times[0], "0;.25;.5;.75;1");
  EXPECT_EQ(All(doc, "type"), std::vector<std::string>{"translate"});

  pass.strip = {{0, 0}, {3, 0}};
  EXPECT_EQ(SvgDocument(pass).find("animateTransform"), std::string::npos);
}

// The paper fills the strip's window, black bars fill the rest of a wider picture and the strip is
// seen only through its window; transparent paper has neither. Half size is the same picture
// shown at half the size.
TEST(SvgDocument, ThePaperTheBarsAndTransparency) {
  SvgPass pass = Plain();
  pass.curves = {Curve(100, 100, 400, 100, 0, 1)};
  pass.end = 1;
  pass.paper = {255, 255, 240};
  std::string doc = SvgDocument(pass);
  EXPECT_EQ(All(doc, "fill"), (std::vector<std::string>{"#fffff0", "none"}));

  pass.width = 1920;
  pass.height = pass.drawnh = 1080;
  pass.drawnw = 1440;
  pass.drawnx = 240;
  doc = SvgDocument(pass);
  EXPECT_NE(
      doc.find("<rect width=\"1920\" height=\"1080\"/>\n<rect x=\"240\" y=\"0\" "
               "width=\"1440\" height=\"1080\" fill=\"#fffff0\"/>\n<clipPath id=\"strip\"><rect "
               "width=\"1440\" height=\"1080\"/></clipPath>\n<g transform=\"translate(240 "
               "0)\" clip-path=\"url(#strip)\">"),
      std::string::npos)
      << doc;

  pass = Plain();
  pass.curves = {Curve(100, 100, 400, 100, 0, 1)};
  pass.transparent = true;
  pass.shownw = 512;
  pass.shownh = 384;
  doc = SvgDocument(pass);
  EXPECT_EQ(doc.find("<rect"), std::string::npos);
  EXPECT_NE(doc.find("width=\"512\" height=\"384\" viewBox=\"0 0 1024 768\""), std::string::npos);
}

class SvgRecordTest : public Stand {
 protected:
  void SetUp() override {
    Stand::SetUp();
    destroy_bitmap(ball);
    ball = load_bitmap(BALL_FILE, nullptr);
  }
};

std::string Read(const char* name) {
  std::ifstream in(name);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

// The script: its two words, each one line of the pen's own curves with the ball's middle on
// them, 44 curves in all, each drawn in its tenth of a second.
TEST_F(SvgRecordTest, TheScriptIsItsTwoWordsCurveByCurve) {
  const std::string said =
      Captured(1, [] { ASSERT_TRUE(RecordPass(WritePass, "pass.svg", Plan(0, false))); });
  EXPECT_EQ(said.rfind("inkstrip: recorded 'pass.svg': 44 curves, 1024x768, ", 0), 0u) << said;
  const std::string doc = Read("pass.svg");
  const std::vector<std::string> paths = All(doc, "d");
  ASSERT_EQ(paths.size(), 2u);
  // The first curve's points, (550, 150), (527, 2), (701, 144), (768, 19), and the ball's middle
  // 9 pixels right of and below its corner.
  EXPECT_EQ(paths[0].rfind("M559 159c-23-148 151-6 218-131c", 0), 0u) << paths[0];
  // world begins at (840, 380) once the strip has moved 1260 pixels: that far right on the strip.
  EXPECT_EQ(paths[1].rfind("M2109 389c", 0), 0u) << paths[1];
  int curves = 0;
  for (const std::string& d : paths)
    for (char c : d) curves += c == 'c' || c == 's';
  EXPECT_EQ(curves, 44);
  // The strip moves 3080 pixels in the 4.4 s of the pass, then the writing stands a second.
  EXPECT_EQ(All(doc, "values")[0], "0;-3080;-3080");
  EXPECT_EQ(All(doc, "dur")[0], "5.4s");
  // Hello's 18 curves take 1.8 s of the 5.4: its line is whole from a third of the loop.
  std::vector<double> times = Numbers(All(doc, "keyTimes")[1]);
  ASSERT_EQ(times.size(), 20u);
  EXPECT_NEAR(times[times.size() - 2], 1.8 / 5.4, 1e-4);
  EXPECT_NEAR(times[1], 0.1 / 5.4, 1e-4);
  // world begins at 1.8 s.
  times = Numbers(All(doc, "keyTimes")[2]);
  EXPECT_NEAR(times[1], 1.8 / 5.4, 1e-4);
}

TEST_F(SvgRecordTest, AStopSignalLeavesNoFileBehind) {
  stopsignal = SIGTERM;
  const std::string said =
      Captured(2, [] { EXPECT_FALSE(RecordPass(WritePass, "pass.svg", Plan(0, false))); });
  stopsignal = 0;
  EXPECT_EQ(said, "");
  EXPECT_EQ(Entries(dir_), 0);
}

}  // namespace
