// A screen of any shape drawn at its own size: the strip across its whole width and its band of
// writing in the middle, the paper everywhere but the ink, the words entering where they enter at
// 1024x768 and leaving at the screen's own left edge; and a recording of that size framing it all.
#include <gif_lib.h>

#include <cstring>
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

// A shape, where the first stamp of "Hello" falls on it ((550, 150) of the default strip, at k,
// the strip's right edge on the screen's) and the rows of the band of writing.
struct Shape {
  int w, h;
  int firstx, firsty;
  int top, band;
};

constexpr Shape kShapes[] = {
    {1920, 1080, 480 + 773, 211, 0, 1080},   // wide: k = 1080 / 768, the strip 1440 wide
    {1080, 1920, 580, 555 + 158, 555, 810},  // portrait: k = 1080 / 1024
    {600, 600, 322, 75 + 88, 75, 450},       // square: k = 600 / 1024
};

constexpr Colour kInk = {200, 30, 40};

int Paper() { return makecol(255, 255, 240); }

// The screen the drawing's size for a w x h frame, laid with paper, and a pen of kInk at k.
void DrawOn(int w, int h) {
  ScaleToFit(w, h);
  destroy_bitmap(screen);
  screen = create_bitmap(drawnw, drawnh);
  paper = Paper();
  clear_to_color(screen, paper);
  destroy_bitmap(ball);
  ball = DrawBall(ScaledPixels(kBallSize), kInk);
}

std::set<int> PenColours() {
  std::set<int> colours;
  for (int row = 0; row < ball->h; ++row)
    for (int col = 0; col < ball->w; ++col)
      if (getpixel(ball, col, row) != bitmap_mask_color(ball))
        colours.insert(getpixel(ball, col, row));
  return colours;
}

bool Inked(int col) {
  for (int row = 0; row < screen->h; ++row)
    if (getpixel(screen, col, row) != paper) return true;
  return false;
}

// Whether the screen is `was` moved left by `by` columns, paper come in at the right.
bool MovedLeft(BITMAP* was, int by) {
  for (int row = 0; row < screen->h; ++row)
    for (int col = 0; col < screen->w; ++col) {
      const int expected = col + by < was->w ? getpixel(was, col + by, row) : paper;
      if (getpixel(screen, col, row) != expected) return false;
    }
  return true;
}

std::vector<int> firstcurve;

// One pass of the script on each shape: every pixel the paper or the pen's, none off the band's
// rows, the first stamp where the strip's right edge on the screen's puts it. Then a pen that
// leaves no mark runs on: the strip moves across the whole width, ink reaching column 0 and
// going, until only paper is left.
TEST_F(FillTest, TheStripCrossesTheWholeScreenWithTheBandInTheMiddle) {
  for (const Shape& s : kShapes) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    DrawOn(s.w, s.h);
    ASSERT_EQ(screen->w, s.w);
    ASSERT_EQ(screen->h, s.h);
    firstcurve.clear();
    mode.curvestart = [](const int p[8], int) {
      if (firstcurve.empty()) firstcurve.assign(p, p + 8);
    };
    WritePass();
    ASSERT_EQ(firstcurve.size(), 8u);
    EXPECT_EQ(firstcurve[0], s.firstx);
    EXPECT_EQ(firstcurve[1], s.firsty);

    const std::set<int> pen = PenColours();
    int foreign = 0, offband = 0;
    for (int row = 0; row < s.h; ++row)
      for (int col = 0; col < s.w; ++col) {
        const int c = getpixel(screen, col, row);
        if (c == paper) continue;
        foreign += pen.count(c) == 0;
        offband += row < s.top || row >= s.top + s.band;
      }
    EXPECT_EQ(foreign, 0) << "pixels neither paper nor ink";
    EXPECT_EQ(offband, 0) << "ink off the band's rows";

    destroy_bitmap(ball);
    ball = Row({bitmap_mask_color(screen)});
    const int still[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    int atleft = 0, curves = 0;
    while (Count(screen, paper) < s.w * s.h && curves++ < s.w) {
      BITMAP* was = Copy(screen);
      const long long before = stripmoves;
      Bezier(still);
      const int by = static_cast<int>(StripMoved(stripmoves) - StripMoved(before));
      EXPECT_TRUE(MovedLeft(was, by)) << "curve " << curves << " of the run-on";
      destroy_bitmap(was);
      atleft += Inked(0);
    }
    EXPECT_GT(atleft, 0) << "no ink ever reached column 0";
    EXPECT_EQ(Count(screen, paper), s.w * s.h) << "ink left behind";
  }
}

// The last frame of a GIF, as the whole picture stands once it is drawn, and its size.
BITMAP* LastFrame(const char* name) {
  int err = 0;
  GifFileType* gif = DGifOpenFileName(name, &err);
  if (!gif || DGifSlurp(gif) != GIF_OK) return nullptr;
  BITMAP* canvas = create_bitmap(gif->SWidth, gif->SHeight);
  clear_to_color(canvas, makecol(0, 0, 255));
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    const GifImageDesc& d = image.ImageDesc;
    const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
    for (int y = 0; y < d.Height; ++y)
      for (int x = 0; x < d.Width; ++x) {
        const GifColorType c = map->Colors[image.RasterBits[y * d.Width + x]];
        putpixel(canvas, d.Left + x, d.Top + y, makecol(c.Red, c.Green, c.Blue));
      }
  }
  DGifCloseFile(gif, &err);
  return canvas;
}

// A recording of another shape is the screen itself, every pixel of it, on the user's paper.
TEST_F(FillTest, ARecordingOfAnyShapeIsTheWholeScreen) {
  for (const Shape& s : {kShapes[1], Shape{640, 360, 0, 0, 0, 360}}) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    DrawOn(s.w, s.h);
    RecordPlan plan;
    plan.stampsperframe = kSamples;
    const auto three = [] {
      BeginWord(0);
      for (int i = 0; i < 3; ++i) RunCommand(0, i);
    };
    Captured(1, [&] { ASSERT_TRUE(RecordPass(three, "shape.gif", plan)); });
    BITMAP* last = LastFrame("shape.gif");
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(Same(last, screen)) << "the last frame is not the finished screen";
    destroy_bitmap(last);
  }
}

}  // namespace
