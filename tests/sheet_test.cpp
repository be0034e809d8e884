// The scaled modes' strip, a window moved over a wider sheet, against the copying strip of the
// default run: the same screen after every curve, through the window's return to the sheet's
// start, with ink and black columns at the right edge where the two ways of moving differ most;
// and so at a scale whose moves are two pixels or three.
#include "sheet.h"

#include <cstdint>
#include <tuple>
#include <vector>

#include "mode.h"
#include "scale.h"
#include "stand.h"
#include "stroke.h"

namespace {

using SheetTest = Stand;

constexpr int kMoves = 1100;  // the window goes back to the sheet's start on the way
constexpr int kEdge = 80;     // columns at the right edge, where the stamps land

// One move a curve, each curve's two stamps a pixel or two either side of column 1023, down a
// white strip: the digest of the right edge after every move, and of the whole screen at the end.
std::vector<std::uint64_t> WriteAtTheRightEdge() {
  clear_to_color(screen, makecol(255, 255, 255));
  std::vector<std::uint64_t> digests;
  for (int c = 0; c < kMoves; ++c) {
    t = 0;
    const int x = drawing.w - 3 + c % 4;
    const int y = c * 7 % drawing.h;
    const int points[8] = {x, y, x, y, x + 1, y + 1, x + 1, y + 1};
    Bezier(points, 2);
    BITMAP* edge = create_sub_bitmap(screen, drawing.w - kEdge, 0, kEdge, drawing.h);
    digests.push_back(Digest(edge));
    destroy_bitmap(edge);
  }
  digests.push_back(Digest(screen));
  return digests;
}

// On black paper and on the user's, at the default scale and at one whose moves are two pixels
// or three: the columns the strip brings in are paper either way.
TEST_F(SheetTest, MovingTheWindowLeavesTheCopyingStripsScreens) {
  destroy_bitmap(ball);
  ball = Row({makecol(255, 0, 0), makecol(0, 0, 255)});
  const int cream = makecol(250, 240, 200);
  for (const auto& [w, h, colour] :
       {std::tuple{kW, kH, kBlack}, std::tuple{kW, kH, cream}, std::tuple{2100, 1575, cream}}) {
    ScaleToFit(w, h);
    destroy_bitmap(screen);
    screen = create_bitmap(drawing.w, drawing.h);
    paper = colour;
    mode.scroll = nullptr;
    stripmoves = 0;
    const std::vector<std::uint64_t> copied = WriteAtTheRightEdge();
    ScreenSheet sheet;
    ASSERT_TRUE(StartSheet(&sheet));
    mode.context = &sheet;
    mode.pressstart = nullptr;  // its context is no longer a screenshot
    mode.scroll = MoveSheet;
    stripmoves = 0;
    const std::vector<std::uint64_t> moved = WriteAtTheRightEdge();
    EndSheet(&sheet);
    screen = create_bitmap(kW, kH);  // for the stand to free
    for (int c = 0; c < kMoves; ++c)
      ASSERT_EQ(moved[c], copied[c])
          << w << "x" << h << ", paper " << colour << ": the right edge after move " << c + 1;
    EXPECT_EQ(moved.back(), copied.back())
        << w << "x" << h << ", paper " << colour << ": the whole screen at the end";
  }
}

}  // namespace
