// Smooth ink: the pen's edge covers its pixels in part, a stamp blends it over what is under it and
// keeps the coverage in the top byte, a stroke's outline runs straight where its curve does, and
// a transparent recording takes the coverage as its alpha.
#include <gif_lib.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "ball.h"
#include "inkpen.h"
#include "lettering.h"
#include "main3.h"
#include "mode.h"
#include "record.h"
#include "stand.h"
#include "stroke.h"
#include "videocheck.h"

namespace {

using InkTest = Stand;

constexpr Colour kGold = {255, 215, 0};

int Coverage(std::uint32_t p) { return static_cast<int>(p >> 24); }
int Channel(std::uint32_t p, int which) {
  const int c = static_cast<int>(p & 0xFFFFFFu);
  return which == 0 ? getr32(c) : which == 1 ? getg32(c) : getb32(c);
}
std::uint32_t At(BITMAP* b, int x, int y) {
  return reinterpret_cast<std::uint32_t*>(b->line[y])[x];
}

// The ink's middle along x, weighed by its coverage.
double MiddleX(const std::vector<std::uint32_t>& image, int w) {
  double sum = 0, weighed = 0;
  for (std::size_t i = 0; i < image.size(); ++i) {
    sum += Coverage(image[i]);
    weighed += Coverage(image[i]) * static_cast<double>(i % w);
  }
  return weighed / sum;
}

// Inside its rim the ball is the sprite's own shading, pixel for pixel; the rim's pixels are
// covered in part, the coverage adding up to the disc's area; and a phase shifts it by its
// share of a pixel.
TEST_F(InkTest, TheBallKeepsItsShadingAndCoversItsRimInPart) {
  constexpr int kSize = 51;  // ball4.bmp's 18 pixels on a 2160-line screen
  const InkPen pen = InkBall(kSize);
  BITMAP* sprite = DrawBall(kSize);
  ASSERT_TRUE(sprite);
  const std::vector<std::uint32_t>& image = pen.phase[0];
  ASSERT_EQ(image.size(), static_cast<std::size_t>((kSize + 1) * (kSize + 1)));
  int whole = 0, part = 0;
  double area = 0;
  for (std::size_t i = 0; i < image.size(); ++i) {
    const int x = i % (kSize + 1), y = i / (kSize + 1), a = Coverage(image[i]);
    area += a / 255.0;
    whole += a == 255, part += a > 0 && a < 255;
    if (a == 255) {
      ASSERT_EQ(static_cast<int>(image[i] & 0xFFFFFFu), getpixel(sprite, x, y)) << x << "," << y;
    }
  }
  destroy_bitmap(sprite);
  EXPECT_GT(whole, 1800);
  EXPECT_GT(part, 100);
  EXPECT_NEAR(area, M_PI * kSize * kSize / 4, 0.005 * area);
  const double shifted = MiddleX(pen.phase[2], kSize + 1) - MiddleX(image, kSize + 1);
  EXPECT_NEAR(shifted, 0.5, 0.02);
}

// A stamp is the pen over the paper: whole where it covers, a blend by its coverage at its edge,
// the coverage in the top byte; a second stamp on the first adds up the coverage "over" it. A
// stamp over the screen's corner draws only on the screen, and says where.
TEST_F(InkTest, AStampBlendsItsEdgeOverThePaperAndKeepsItsCoverage) {
  constexpr int kSize = 20;
  const int ivory = makecol(255, 255, 240);
  clear_to_color(screen, ivory);
  const InkPen pen = InkBall(kSize, kGold, false);
  int touched[4];
  const auto where = [&] { return std::vector<int>(touched, touched + 4); };
  StampInk(screen, pen, 100, 200, touched);
  EXPECT_EQ(where(), (std::vector<int>{100, 200, kSize + 1, kSize + 1}));
  const int paper[3] = {255, 255, 240}, gold[3] = {kGold.r, kGold.g, kGold.b};
  int edges = 0;
  for (int y = 0; y <= kSize; ++y)
    for (int x = 0; x <= kSize; ++x) {
      const int a = Coverage(pen.phase[0][y * (kSize + 1) + x]);
      const std::uint32_t p = At(screen, 100 + x, 200 + y);
      ASSERT_EQ(Coverage(p), a) << x << "," << y;
      edges += a > 0 && a < 255;
      for (int k = 0; k < 3; ++k)
        ASSERT_NEAR(Channel(p, k), (gold[k] * a + paper[k] * (255 - a)) / 255.0, 1.01)
            << x << "," << y << " channel " << k;
    }
  EXPECT_GT(edges, 40);
  int x = 0;  // the first pixel in part covered along the middle row
  while (Coverage(At(screen, 100 + x, 200 + kSize / 2)) == 0) ++x;
  const int a = Coverage(At(screen, 100 + x, 200 + kSize / 2));
  ASSERT_LT(a, 255);
  StampInk(screen, pen, 100, 200, touched);
  EXPECT_NEAR(Coverage(At(screen, 100 + x, 200 + kSize / 2)), a + a * (255 - a) / 255.0, 1.01);
  clear_to_color(screen, 0);
  StampInk(screen, pen, -10.5, kH - 5, touched);
  // The image starts at x = -11, at half a pixel's phase.
  EXPECT_EQ(where(), (std::vector<int>{0, kH - 5, 10, 5}));
  EXPECT_LT(Count(screen, 0), kW * kH);
  rectfill(screen, 0, kH - 5, 9, kH - 1, 0);  // the ink lies all in this corner
  EXPECT_EQ(Count(screen, 0), kW * kH);
}

// A straight curve of few samples, far apart, drawn in smooth ink while the strip moves: its
// stamps are still the curve's count, and its edge is straight to under half a pixel, though
// the samples lie more than the pen's radius apart and every second one comes after a move.
TEST_F(InkTest, AStrokesEdgeRunsStraightBetweenItsTimedStamps) {
  constexpr int kSamples = 20;
  const InkPen pen = InkBall(40, kGold, false);
  Mode inked;
  inked.ink = &pen;
  const int down[8] = {500, 100, 500, 266, 500, 433, 500, 600};
  RunIn(inked, [&] { Bezier(down, kSamples); });
  EXPECT_EQ(t, kSamples);
  // Every stamp lands at x = 500 on the strip; the strip has moved ten pixels since.
  double least = kW, most = 0;
  for (int y = 200; y <= 500; ++y) {
    double edge = 400;  // where the pen's left edge lies: the paper's share from x = 400 on
    for (int x = 400; x < 500; ++x) edge += 1 - Coverage(At(screen, x, y)) / 255.0;
    least = std::min(least, edge), most = std::max(most, edge);
  }
  EXPECT_NEAR(least, 490, 0.5);
  EXPECT_LT(most - least, 0.5);
}

// A transparent GIF keeps its one clear index for the paper, and the ink's edge blended with the
// paper's colour as it was drawn; a WebM's edge is partly opaque, in the ink's own colour.
class InkRecordTest : public Stand {
 protected:
  void Record(const char* name) {
    destroy_bitmap(ball);
    ball = PenFor(kDefaultSize, kGold, &pen_);
    RecordPlan plan = Plan(0, false);
    plan.transparent = true;
    plan.inkpen = &pen_;
    const auto two_curves = [] {
      BeginWord(0);
      for (int i = 0; i < 2; ++i) RunCommand(0, i);
    };
    Captured(1, [&] { ASSERT_TRUE(RecordPass(two_curves, name, plan)); });
  }
  InkPen pen_;
};

TEST_F(InkRecordTest, AGifBlendsTheEdgeWithThePaperAndClearsThePaperAlone) {
  Record("clear.gif");
  int err = 0;
  GifFileType* gif = DGifOpenFileName("clear.gif", &err);
  ASSERT_TRUE(gif && DGifSlurp(gif) == GIF_OK);
  const SavedImage& last = gif->SavedImages[gif->ImageCount - 1];
  ASSERT_EQ(last.ImageDesc.Width * last.ImageDesc.Height, kW * kH);
  const ColorMapObject* map = last.ImageDesc.ColorMap ? last.ImageDesc.ColorMap : gif->SColorMap;
  int edges = 0, wrong = 0;
  for (int i = 0; i < kW * kH; ++i) {
    const int a = Coverage(At(screen, i % kW, i / kW)), index = last.RasterBits[i];
    wrong += (index != 0) != (a != 0);
    if (a == 0 || a == 255) continue;
    ++edges;
    const GifColorType c = map->Colors[index];
    wrong += std::abs(c.Red - kGold.r * a / 255) > 8 || std::abs(c.Green - kGold.g * a / 255) > 8;
  }
  DGifCloseFile(gif, &err);
  EXPECT_GT(edges, 500);
  EXPECT_EQ(wrong, 0);
}

TEST_F(InkRecordTest, AWebmsEdgeIsPartlyOpaqueInTheInksOwnColour) {
  Record("clear.webm");
  VideoRead video;
  ASSERT_TRUE(ReadVideo("clear.webm", &video));
  VideoDecoder decoder(video, true);
  std::vector<std::uint32_t> last, next;
  while (!(next = decoder.Next()).empty()) last = next;
  ASSERT_EQ(last.size(), static_cast<std::size_t>(kW) * kH);
  int edges = 0, partial = 0, bright = 0;
  for (int i = 0; i < kW * kH; ++i) {
    if (const int a = Coverage(At(screen, i % kW, i / kW)); a < 96 || a > 160) continue;
    ++edges;
    partial += Coverage(last[i]) > 48 && Coverage(last[i]) < 208;
    bright += static_cast<int>(last[i] >> 16 & 0xFF) > 200;
  }
  EXPECT_GT(edges, 200);
  EXPECT_GT(partial, edges * 9 / 10);
  EXPECT_GT(bright, edges * 3 / 4);
}

}  // namespace
