// A frame's rows read from the memory screen: in each layout the library gives 32-bit pixels,
// every pixel comes out as 0xCCRRGGBB, CC the top byte smooth ink keeps its coverage in (none
// where the layout has no free top byte). The screen is 7 wide, so that a row is not a whole
// number of the copy's groups of four; a row is read whole and from column 2 on (as --trim
// reads it), into a row one pixel longer than asked, whose last pixel must be left as it was.
#include <allegro.h>
#include <gtest/gtest.h>

#include <vector>

#include "colours.h"
#include "stand.h"

namespace {

using FrameRowTest = Stand;

TEST_F(FrameRowTest, EveryLayoutGivesEachPixelsColour) {
  int* const shifts[] = {&_rgb_r_shift_32, &_rgb_g_shift_32, &_rgb_b_shift_32, &_rgb_a_shift_32};
  const int kept[] = {*shifts[0], *shifts[1], *shifts[2], *shifts[3]};
  BITMAP* const stand = screen;
  screen = create_bitmap_ex(32, 7, 3);
  for (const auto& layout : {std::vector{0, 8, 16, 24}, {16, 8, 0, 24}, {8, 16, 24, 0}}) {
    for (int i = 0; i < 4; ++i) *shifts[i] = layout[i];
    auto colour = [](int x, int y) { return Pixel(0x10 * x + y) << 16 | Pixel(0x20 + x) << 8 | y; };
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 7; ++x)  // the byte no colour uses holds 0xA5
        reinterpret_cast<std::uint32_t*>(screen->line[y])[x] =
            (colour(x, y) >> 16) << layout[0] | (colour(x, y) >> 8 & 0xFF) << layout[1] |
            (colour(x, y) & 0xFF) << layout[2] | 0xA5u << layout[3];
    for (int y = 0; y < 3; ++y)
      for (const int left : {0, 2}) {
        std::vector<Pixel> row(8 - left, 0x123456);
        RowOfScreen(y, left, 7 - left, row.data());
        for (int x = 0; x <= 7 - left; ++x)
          EXPECT_EQ(row[x], x < 7 - left
                                ? (layout[3] == 24 ? 0xA5000000u : 0u) | colour(left + x, y)
                                : 0x123456u)
              << "red at " << layout[0] << ", x " << x << ", y " << y << ", from " << left;
      }
  }
  for (int i = 0; i < 4; ++i) *shifts[i] = kept[i];
  destroy_bitmap(screen);
  screen = stand;
}

}  // namespace
