// Smooth ink: the pen's edge covers its pixels in part, a stamp blends it over what is under it and
// keeps the coverage in the top byte, a stroke's outline runs straight where its curve does, and
// a transparent recording takes the coverage as its alpha.
#include <gif_lib.h>

#include <algorithm>
#include <array>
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

// A pen covers its rim in part, adding up to the disc's area, a phase shifting it by its share of
// a pixel, and a shaded one is the sprite's own shading inside. A stamp is the pen "over" the
// paper: the coverage in the top byte, the colour blended by it, a second stamp's coverage over
// the first's; over the screen's corner it draws only on the screen, and says where.
TEST_F(InkTest, APenCoversItsRimInPartAndItsStampBlendsItOverThePaper) {
  constexpr int kSize = 20, kSide = kSize + 1;
  clear_to_color(screen, makecol(255, 255, 240));
  const InkPen pen = InkBall(kSize, kGold, false);
  ASSERT_EQ(pen.phase[0].size(), static_cast<std::size_t>(kSide * kSide));
  std::array<int, 4> touched;
  StampInk(screen, pen, 100, 200, touched.data());
  EXPECT_EQ(touched, (std::array{100, 200, kSide, kSide}));
  const int paper[3] = {255, 255, 240}, gold[3] = {kGold.r, kGold.g, kGold.b};
  int edges = 0;
  double area = 0;
  for (int i = 0; i < kSide * kSide; ++i) {
    const int x = i % kSide, y = i / kSide, a = Coverage(pen.phase[0][i]);
    const std::uint32_t p = At(screen, 100 + x, 200 + y);
    ASSERT_EQ(Coverage(p), a) << x << "," << y;
    edges += a > 0 && a < 255, area += a / 255.0;
    for (int k = 0; k < 3; ++k)
      ASSERT_NEAR(Channel(p, k), (gold[k] * a + paper[k] * (255 - a)) / 255.0, 1.01)
          << x << "," << y << " channel " << k;
  }
  EXPECT_GT(edges, 40);
  EXPECT_NEAR(area, M_PI * kSize * kSize / 4, 0.005 * area);
  const auto middle = [&](const std::vector<std::uint32_t>& image) {  // along x, by coverage
    double sum = 0, weighed = 0;
    for (std::size_t i = 0; i < image.size(); ++i)
      sum += Coverage(image[i]), weighed += Coverage(image[i]) * static_cast<double>(i % kSide);
    return weighed / sum;
  };
  EXPECT_NEAR(middle(pen.phase[2]) - middle(pen.phase[0]), 0.5, 0.02);
  StampInk(screen, pen, 100, 200, touched.data());
  for (int i = 0; i < kSide * kSide; ++i) {
    const int a = Coverage(pen.phase[0][i]);
    ASSERT_NEAR(Coverage(At(screen, 100 + i % kSide, 200 + i / kSide)), a + a * (255 - a) / 255.0,
                1.01);
  }
  clear_to_color(screen, 0);
  StampInk(screen, pen, -10.5, kH - 5, touched.data());
  EXPECT_EQ(touched, (std::array{0, kH - 5, 10, 5}));  // the image starts at x = -11, phase 2
  EXPECT_LT(Count(screen, 0), kW * kH);
  rectfill(screen, 0, kH - 5, 9, kH - 1, 0);  // the ink lies all in this corner
  EXPECT_EQ(Count(screen, 0), kW * kH);

  constexpr int kShaded = 51, kShadedSide = kShaded + 1;  // ball4.bmp's 18 pixels at 2160 lines
  const std::vector<std::uint32_t> shaded = InkBall(kShaded).phase[0];
  BITMAP* sprite = DrawBall(kShaded);
  ASSERT_TRUE(sprite);
  int whole = 0;
  for (std::size_t i = 0; i < shaded.size(); ++i) {
    const int x = i % kShadedSide, y = i / kShadedSide;
    if (Coverage(shaded[i]) < 255) continue;
    ++whole;
    ASSERT_EQ(static_cast<int>(shaded[i] & 0xFFFFFFu), getpixel(sprite, x, y)) << x << "," << y;
  }
  destroy_bitmap(sprite);
  EXPECT_GT(whole, 1800);
}

// A straight curve of few samples, more than the pen's radius apart, drawn in smooth ink while
// the strip moves: still the curve's count of stamps, and an edge straight to half a pixel.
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

// Two curves recorded in smooth gold ink on transparent paper.
void RecordInk(const char* name, InkPen* pen) {
  destroy_bitmap(ball);
  ball = PenFor(kDefaultSize, kGold, pen);
  RecordPlan plan = Plan(0, false);
  plan.transparent = true;
  plan.inkpen = pen;
  const auto two_curves = [] { BeginWord(0), RunCommand(0, 0), RunCommand(0, 1); };
  Captured(1, [&] { ASSERT_TRUE(RecordPass(two_curves, name, plan)); });
}

// A GIF keeps its one clear index for the paper, and blends the ink's edge with the paper's
// colour, as it was drawn.
TEST_F(InkTest, AGifBlendsTheEdgeWithThePaperAndClearsThePaperAlone) {
  InkPen pen;
  RecordInk("clear.gif", &pen);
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

// A WebM's edge is partly opaque, in the ink's own colour.
TEST_F(InkTest, AWebmsEdgeIsPartlyOpaqueInTheInksOwnColour) {
  InkPen pen;
  RecordInk("clear.webm", &pen);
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
