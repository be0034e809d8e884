// Drawing at another scale: the strip's moves adding up to k pixels each over a long run, the
// stamps of a word keeping their place on it, the script's curves from its own sixths, the pen
// drawn or resampled to its size there, and a press saving the whole display.
#include "scale.h"

#include <algorithm>
#include <set>
#include <vector>

#include "ball.h"
#include "main3.h"
#include "mode.h"
#include "penscale.h"
#include "screenshot.h"
#include "stand.h"
#include "stroke.h"

namespace {

using ScaleTest = Stand;

// The stand's screen made the drawing's size for a display of w x h.
void DrawFor(int w, int h) {
  ScaleToFit(w, h);
  destroy_bitmap(screen);
  screen = create_bitmap(drawing.w, drawing.h);
  clear_to_color(screen, 0);
}

std::set<int> InkedColumns(int colour) {
  std::set<int> columns;
  for (int row = 0; row < screen->h; ++row)
    for (int col = 0; col < screen->w; ++col)
      if (getpixel(screen, col, row) == colour) columns.insert(col);
  return columns;
}

// A one-pixel pen stamped 1400 times on one point of one word, above a mark near the right edge:
// the mark moves k pixels a move, 700 moves, with no rounding kept from move to move, and every
// stamp lands on the same spot of the strip, the odd ones one move further right.
TEST_F(ScaleTest, TheStripMovesKPixelsAMoveAndAWordKeepsItsPlaceOnIt) {
  const int red = makecol(255, 0, 0);
  for (const auto& [w, h] :
       std::vector<std::pair<int, int>>{{3840, 2160}, {1920, 1080}, {200, 150}}) {
    DrawFor(w, h);
    stripmoves = 0;
    const int markx = drawing.w - 4, at = drawing.w - 5;
    putpixel(screen, markx, drawing.h - 1, red);
    t = 0;
    const int still[8] = {at, 0, at, 0, at, 0, at, 0};
    for (int curve = 0; curve < 10; ++curve) Bezier(still);
    const long long moved = 700LL * h / kH;  // k = h / 768 on a display wider than 4:3
    EXPECT_EQ(getpixel(screen, static_cast<int>(markx - moved), drawing.h - 1), red)
        << w << "x" << h;
    const std::set<int> stamps = InkedColumns(white_);
    ASSERT_FALSE(stamps.empty()) << w << "x" << h;
    const long long spot = at - moved, onemove = (h + kH - 1) / kH;
    EXPECT_GE(*stamps.begin(), spot) << w << "x" << h;
    EXPECT_LE(*stamps.rbegin(), spot + onemove) << w << "x" << h;
  }
}

// Each curve from the script's sixths of a pixel, k times as large, the strip 2880 wide with its
// right edge on the screen's: the first from its numbers, and "Hello" ending where its offsets
// add up to, not where the default strip's rounded pixels would, drawn k times as large (960 +
// 4776, 1119).
TEST_F(ScaleTest, TheScriptsCurvesAreItsSixthsKTimesAsLarge) {
  DrawFor(3840, 2160);  // k = 2.8125
  static std::vector<std::vector<int>> curves;
  curves.clear();
  mode.curvestart = [](void*, const int p[8], int) { curves.emplace_back(p, p + 8); };
  WriteWord(0);
  ASSERT_EQ(curves.size(), 18u);
  EXPECT_EQ(curves.front(), (std::vector<int>{2507, 422, 2441, 5, 2933, 403, 3122, 53}));
  EXPECT_EQ(curves.back()[6], 960 + 4785);
  EXPECT_EQ(curves.back()[7], 1122);
  for (std::size_t i = 1; i < curves.size(); ++i) {
    EXPECT_EQ(curves[i][0], curves[i - 1][6]) << "curve " << i + 1 << " starts off the pen";
    EXPECT_EQ(curves[i][1], curves[i - 1][7]) << "curve " << i + 1 << " starts off the pen";
  }
}

bool Pinkish(int c) { return getr32(c) > 160 && getb32(c) > 160 && getg32(c) < 100; }

// The ball is drawn afresh at its size; a sprite of the user's is resampled, each pixel its ink
// or the mask, with no mask colour blended into the ink.
TEST_F(ScaleTest, ThePenIsDrawnOrResampledToItsSizeAtTheScale) {
  ScaleToFit(3840, 2160);
  BITMAP* pen = PenAtScale(load_bitmap(BALL_FILE, nullptr));
  BITMAP* drawn = DrawBall(51);  // 18 * 2.8125, rounded
  ASSERT_NE(pen, nullptr);
  EXPECT_TRUE(Same(pen, drawn));
  destroy_bitmap(pen);
  destroy_bitmap(drawn);

  const int green = makecol(0, 200, 0);
  BITMAP* sprite = Row({green, green, bitmap_mask_color(screen), bitmap_mask_color(screen)});
  pen = PenAtScale(sprite);
  ASSERT_NE(pen, nullptr);
  ASSERT_EQ(pen->w, 11);  // 4 * 2.8125, rounded
  ASSERT_EQ(pen->h, 3);
  int ink = 0;
  for (int row = 0; row < pen->h; ++row)
    for (int col = 0; col < pen->w; ++col) {
      const int c = getpixel(pen, col, row);
      EXPECT_FALSE(Pinkish(c) && c != bitmap_mask_color(pen)) << col << "," << row;
      if (c != bitmap_mask_color(pen)) {
        EXPECT_EQ(c, green) << col << "," << row;
        EXPECT_LT(col, 6) << "ink right of the sprite's middle, row " << row;
        ++ink;
      }
    }
  EXPECT_GE(ink, 5 * 3);
  destroy_bitmap(pen);

  ScaleToFit(200, 150);
  pen = PenAtScale(load_bitmap(BALL_FILE, nullptr));
  ASSERT_NE(pen, nullptr);
  EXPECT_EQ(pen->w, 4);  // 18 * 150 / 768, rounded
  destroy_bitmap(pen);
}

// A press on a full screen wider than the strip's shape saves the display, corner to corner.
TEST_F(ScaleTest, APressSavesTheWholeDisplay) {
  DrawFor(3840, 2160);
  putpixel(screen, 0, 0, white_);
  putpixel(screen, 3839, 2159, white_);
  TakeScreenshot(&shot_);
  BITMAP* saved = load_bitmap(kDumpFile, nullptr);
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->w, 3840);
  EXPECT_EQ(saved->h, 2160);
  EXPECT_EQ(getpixel(saved, 0, 0), white_);
  EXPECT_EQ(getpixel(saved, 3839, 2159), white_);
  EXPECT_EQ(Count(saved, white_), 2);
  destroy_bitmap(saved);
}

}  // namespace
