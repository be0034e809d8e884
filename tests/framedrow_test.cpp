// A frame's rows read from the memory screen: in each layout the library gives 32-bit pixels,
// every pixel's colour comes out as 0xCCRRGGBB, CC the top byte smooth ink keeps its coverage in
// (none where the layout has no free top byte), whatever the screen's width.
#include <allegro.h>
#include <gtest/gtest.h>

#include <vector>

#include "colours.h"
#include "stand.h"

namespace {

struct Layout {
  int r, g, b, a;  // the shifts
};

class FrameRowTest : public Stand {};

// The screen is 7 pixels wide, so that a row is not a whole number of the copy's groups of four;
// a row read whole, and its part from column 2 on as --trim reads it, into a row one pixel longer
// than asked, whose last pixel must be left as it was.
TEST_F(FrameRowTest, EveryLayoutGivesEachPixelsColour) {
  constexpr int kScreenWide = 7, kScreenTall = 3;
  const Layout kept = {_rgb_r_shift_32, _rgb_g_shift_32, _rgb_b_shift_32, _rgb_a_shift_32};
  BITMAP* const stand = screen;
  screen = create_bitmap_ex(32, kScreenWide, kScreenTall);
  ASSERT_NE(screen, nullptr);
  for (const Layout layout : {Layout{0, 8, 16, 24}, Layout{16, 8, 0, 24}, Layout{8, 16, 24, 0}}) {
    _rgb_r_shift_32 = layout.r, _rgb_g_shift_32 = layout.g, _rgb_b_shift_32 = layout.b;
    _rgb_a_shift_32 = layout.a;
    auto colour = [](int x, int y) { return Pixel(0x10 * x + y) << 16 | Pixel(0x20 + x) << 8 | y; };
    for (int y = 0; y < kScreenTall; ++y)
      for (int x = 0; x < kScreenWide; ++x) {
        const Pixel c = colour(x, y);
        // The byte no colour uses is set: the coverage where it is the top one.
        reinterpret_cast<std::uint32_t*>(screen->line[y])[x] =
            (c >> 16 & 0xFF) << layout.r | (c >> 8 & 0xFF) << layout.g | (c & 0xFF) << layout.b |
            0xA5u << layout.a;
      }
    for (int y = 0; y < kScreenTall; ++y)
      for (const int left : {0, 2}) {
        const int wide = kScreenWide - left;
        std::vector<Pixel> row(wide + 1, 0x123456);
        RowOfScreen(y, left, wide, row.data());
        for (int x = 0; x <= wide; ++x)
          EXPECT_EQ(row[x], x < wide ? (layout.a == 24 ? 0xA5000000u : 0u) | colour(left + x, y)
                                     : 0x123456u)
              << "red at " << layout.r << ", x " << x << ", y " << y << ", from " << left;
      }
  }
  _rgb_r_shift_32 = kept.r, _rgb_g_shift_32 = kept.g, _rgb_b_shift_32 = kept.b;
  _rgb_a_shift_32 = kept.a;
  destroy_bitmap(screen);
  screen = stand;
}

}  // namespace
