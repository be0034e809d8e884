// A screen of any shape drawn at its own size: the strip across its whole width and its band of
// writing in the middle, the paper everywhere but the ink, the words entering where they enter at
// 1024x768 and leaving at the screen's own left edge; and a recording of that size framing it all.
#include <set>
#include <vector>

#include "ball.h"
#include "main3.h"
#include "mode.h"
#include "record.h"
#include "scale.h"
#include "stand.h"
#include "stroke.h"

namespace {

using FillTest = Stand;

constexpr Colour kRedInk = {200, 30, 40};

// A shape, where the first stamp of "Hello" falls on it ((550, 150) of the default strip, at k,
// the strip's right edge on the screen's) and the rows of the band of writing.
struct Shape {
  int w, h, firstx, firsty, top, band;
};

constexpr Shape kShapes[] = {
    {1920, 1080, 480 + 773, 211, 0, 1080},   // wide: k = 1080 / 768, the strip 1440 wide
    {1080, 1920, 580, 555 + 158, 555, 810},  // portrait: k = 1080 / 1024
    {600, 600, 322, 75 + 88, 75, 450},       // square: k = 600 / 1024
    {640, 360, 160 + 258, 70, 0, 360},       // a small video's: k = 360 / 768
};

// The screen the drawing's size for the shape's frame, laid with paper, and a pen of red ink at k.
void DrawOn(const Shape& s) {
  ScaleToFit(s.w, s.h);
  destroy_bitmap(screen);
  screen = create_bitmap(drawing.w, drawing.h);
  paper = makecol(255, 255, 240);
  clear_to_color(screen, paper);
  destroy_bitmap(ball);
  ball = DrawBall(ScaledPixels(kBallSize), kRedInk);
}

// Whether the screen is `was` moved left by the strip's moves since `before`, paper come in at
// the right.
bool MovedLeft(BITMAP* was, long long before) {
  const int by = static_cast<int>(StripMoved(stripmoves) - StripMoved(before));
  for (int row = 0; row < screen->h; ++row)
    for (int col = 0; col < screen->w; ++col)
      if (getpixel(screen, col, row) != (col + by < was->w ? getpixel(was, col + by, row) : paper))
        return false;
  return true;
}

std::vector<int> firstcurve;

// One pass of the script on each shape: the paper or the pen's colours alone, only on the band's
// rows, the first stamp where the strip's right edge puts it. A pen that leaves no mark runs on:
// the strip moves across the whole width, ink reaching column 0 and going, until only paper is
// left. A recording of a few curves more ends on the screen itself, every pixel of it.
TEST_F(FillTest, TheStripCrossesTheWholeScreenAndARecordingFramesItAll) {
  for (const Shape& s : kShapes) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    DrawOn(s);
    ASSERT_EQ(std::pair(screen->w, screen->h), std::pair(s.w, s.h));
    firstcurve.clear();
    mode.curvestart = [](void*, const int p[8], int) {
      if (firstcurve.empty()) firstcurve = {p[0], p[1]};
    };
    WritePass();
    EXPECT_EQ(firstcurve, (std::vector<int>{s.firstx, s.firsty}));

    std::set<int> pen;
    for (int row = 0; row < ball->h; ++row)
      for (int col = 0; col < ball->w; ++col) pen.insert(getpixel(ball, col, row));
    pen.erase(bitmap_mask_color(ball));
    int foreign = 0, offband = 0;
    for (int row = 0; row < s.h; ++row)
      for (int col = 0; col < s.w; ++col) {
        const int c = getpixel(screen, col, row);
        foreign += c != paper && pen.count(c) == 0;
        offband += c != paper && (row < s.top || row >= s.top + s.band);
      }
    EXPECT_EQ(foreign, 0) << "pixels neither paper nor ink";
    EXPECT_EQ(offband, 0) << "ink off the band's rows";

    destroy_bitmap(ball);
    ball = Row({bitmap_mask_color(screen)});
    const int still[8] = {};
    int atleft = 0, curves = 0;
    while (Count(screen, paper) < s.w * s.h && curves++ < s.w) {
      BITMAP* was = Copy(screen);
      const long long before = stripmoves;
      Bezier(still);
      EXPECT_TRUE(MovedLeft(was, before)) << "curve " << curves << " of the run-on";
      destroy_bitmap(was);
      for (int row = 0; row < s.h; ++row) atleft += getpixel(screen, 0, row) != paper;
    }
    EXPECT_GT(atleft, 0) << "no ink ever reached column 0";
    EXPECT_EQ(Count(screen, paper), s.w * s.h) << "ink left behind";

    destroy_bitmap(ball);
    ball = DrawBall(ScaledPixels(kBallSize), kRedInk);
    RecordPlan plan;
    plan.stampsperframe = kSamples;
    const auto three = [] { BeginWord(0), RunCommand(0, 0), RunCommand(0, 1), RunCommand(0, 2); };
    Captured(1, [&] { ASSERT_TRUE(RecordPass(three, "shape.gif", plan)); });
    std::vector<BITMAP*> frames = GifFrames("shape.gif");
    ASSERT_FALSE(frames.empty());
    EXPECT_TRUE(Same(frames.back(), screen)) << "the last frame is not the finished screen";
    for (BITMAP* f : frames) destroy_bitmap(f);
  }
}

}  // namespace
