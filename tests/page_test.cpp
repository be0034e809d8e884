// The page: the layout of lines and pages (wrapping, a long word broken, line breaks, alignment,
// page turns) on letters of a known width, and the real hand written on a memory screen that
// stands still, its lines apart, inside the margins, turned when full.
#include "page.h"

#include <algorithm>
#include <vector>

#include "font.h"
#include "letters.h"
#include "main3.h"
#include "mode.h"
#include "stand.h"
#include "stroke.h"

namespace {

// The text laid out where every character is 10 pixels along with ink across all of it, a space
// 5: "word@x" a word, each line ended by "/" and each page by "|".
std::string Laid(const std::u32string& text, int left, int right, Align align = Align::kLeft,
                 int perpage = 100, int firstline = 0) {
  const auto tens = [](std::size_t first, std::size_t last) {
    const int n = static_cast<int>(10 * (last - first));
    return Span{0, n, 0, 0, n};  // lead, reach, rise, fall, advance
  };
  std::string out;
  for (const Page& page : LayOut(text, tens, {left, right, 5, perpage, firstline, align})) {
    for (const Line& line : page) {
      for (const Placed& w : line)
        out += (&w == &line.front() ? "" : " ") +
               std::string(text.begin() + w.first, text.begin() + w.last) + "@" +
               std::to_string(w.x);
      out += "/";
    }
    out += "|";
  }
  return out;
}

TEST(PageLayoutTest, LinesWrapBreakAlignAndFillPages) {
  // Words wrap at spaces where the next would cross the right margin, however many spaces stand
  // between them; a word that just fits stays.
  EXPECT_EQ(Laid(U"aa bbb  cc d", 100, 160), "aa@100 bbb@125/cc@100 d@125/|");
  EXPECT_EQ(Laid(U"aa bbb", 100, 155), "aa@100 bbb@125/|");
  EXPECT_EQ(Laid(U"aa bbb", 100, 154), "aa@100/bbb@100/|");
  // A word longer than a line is broken between two letters, each piece as long as a line
  // holds, and the words after it go on; a line too narrow for one letter still takes one.
  EXPECT_EQ(Laid(U"x abcdefghij k", 0, 45), "x@0/abcd@0/efgh@0/ij@0 k@25/|");
  EXPECT_EQ(Laid(U"ab", 0, 5), "a@0/b@0/|");
  // A line break starts a line, an empty line stays empty, and a line of spaces is empty too.
  EXPECT_EQ(Laid(U"a b\n\nc\n  \nd", 0, 1000), "a@0 b@15//c@0//d@0/|");
  // Each line aligned by itself: its ink ends at the right margin, or stands as far from both,
  // the odd pixel to the right.
  EXPECT_EQ(Laid(U"aa b\ncccc", 10, 61, Align::kRight), "aa@26 b@51/cccc@21/|");
  EXPECT_EQ(Laid(U"aa b\ncccc", 10, 61, Align::kCentre), "aa@18 b@43/cccc@15/|");
  // A page holds its lines and no more; the first page begins where the page under way is.
  EXPECT_EQ(Laid(U"a\nb\nc\nd\ne", 0, 1000, Align::kLeft, 2), "a@0/b@0/|c@0/d@0/|e@0/|");
  EXPECT_EQ(Laid(U"a\nb", 0, 1000, Align::kLeft, 2, 1), "a@0/|b@0/|");
  EXPECT_EQ(Laid(U"a", 0, 1000, Align::kLeft, 2, 2), "|a@0/|");
}

// The rows that hold ink, as runs [from, to), and the columns [from, to) inked within rows [y0,
// y1).
std::vector<std::pair<int, int>> InkedRows() {
  std::vector<std::pair<int, int>> runs;
  for (int y = 0; y < kH; ++y) {
    bool inked = false;
    for (int x = 0; x < kW && !inked; ++x) inked = getpixel(screen, x, y) != 0;
    if (inked && (runs.empty() || runs.back().second != y)) runs.push_back({y, y});
    if (inked) runs.back().second = y + 1;
  }
  return runs;
}
std::pair<int, int> InkedColumns(int y0 = 0, int y1 = kH) {
  int from = kW, to = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = 0; x < kW; ++x)
      if (getpixel(screen, x, y) != 0) from = std::min(from, x), to = std::max(to, x + 1);
  return {from, to};
}

class PageWritingTest : public Stand {
 protected:
  void SetUp() override {
    Stand::SetUp();
    ASSERT_EQ(ReadFont(kFontFile, &font_), "");
  }

  // The text written as one pass of a page on fresh paper: the mode in force is still, as for a
  // page run, with the rests counted and whether the screen held ink at each.
  void Write(const std::string& text, Align align, int size = kDefaultSize) {
    style_.size = size;
    destroy_bitmap(ball);
    ball = PenFor(size);
    clear_to_color(screen, 0);
    sheet_ = NewSheet(font_, ball->w, ball->h, style_, align, 2.5);
    TakeText(&sheet_, text);
    Mode counting;
    counting.rest = [](void*, double seconds) {
      rests.push_back(seconds), inked.push_back(!InkedRows().empty());
    };
    rests.clear();
    inked.clear();
    RunIn(counting, [this] { OnStillPaper([this] { WritePage(&sheet_, false); }); });
  }

  // Every row inked by the text.
  std::vector<int> Rows(const std::string& text, int size) {
    Write(text, Align::kLeft, size);
    std::vector<int> rows;
    for (const auto& [y0, y1] : InkedRows())
      for (int y = y0; y < y1; ++y) rows.push_back(y);
    return rows;
  }

  static inline std::vector<double> rests;
  static inline std::vector<bool> inked;
  std::vector<Glyph> font_;
  HandStyle style_;
  Sheet sheet_;
};

// Three lines, capitals and descenders among them, at the default size and the largest whose
// page holds three: no row holds ink of two lines (each line written alone, the others left
// empty, inks rows no other line inks, and together they ink the rows of the whole), the ink
// keeps inside the margins (a sixteenth of 768 each side) and nothing scrolled.
TEST_F(PageWritingTest, LinesKeepApartAndInsideTheMargins) {
  const std::string lines[] = {"Jolly gypsy", "Happy day,", "Ada!"};
  for (int size : {kDefaultSize, 48}) {
    std::vector<int> all;
    for (int n = 0; n < 3; ++n) {
      const auto rows = Rows(std::string(n, '\n') + lines[n] + std::string(2 - n, '\n'), size);
      all.insert(all.end(), rows.begin(), rows.end());
    }
    std::sort(all.begin(), all.end());  // so a row two lines ink stands twice
    EXPECT_EQ(all, Rows(lines[0] + "\n" + lines[1] + "\n" + lines[2], size)) << size;
    ASSERT_GE(sheet_.lines.perpage, 3) << size;
    EXPECT_TRUE(rests.empty());
    EXPECT_EQ(stripmoves, 0);
    constexpr int kMargin = kH / 16;
    EXPECT_GE(all.front(), kMargin);
    EXPECT_LE(all.back(), kH - kMargin - 1);
    const auto [from, to] = InkedColumns();
    EXPECT_GE(from, kMargin);
    EXPECT_LE(to, kW - kMargin);
  }
}

// Centred, every line's ink stands as far from either margin, to the pixel; and the ink the
// layout foresees for the trim holds what the pen writes, erring outward by no more than a curve's
// bulge.
TEST_F(PageWritingTest, CentredLinesStandInTheMiddleWhereTheInkWasForeseen) {
  Write("Dear Ada,\nhappy birthday!\nBob", Align::kCentre);
  const auto rows = InkedRows();
  ASSERT_EQ(rows.size(), 3u);
  for (const auto& [y0, y1] : rows) {
    const auto [from, to] = InkedColumns(y0, y1);
    EXPECT_LE(std::abs(from - (kW - to)), 2) << from << ".." << to;
  }
  int x0, y0, x1, y1;
  ASSERT_TRUE(PageInk(&sheet_, &x0, &y0, &x1, &y1));
  const auto [from, to] = InkedColumns();
  EXPECT_LE(x0, from);
  EXPECT_GE(x1, to);
  EXPECT_LE(y0, rows.front().first);
  EXPECT_GE(y1, rows.back().second);
  EXPECT_LE(from - x0 + (to - x1) * -1 + rows.front().first - y0 + y1 - rows.back().second, 24);
}

// A text too long for a page goes on page after page, each held as asked while full and the next
// begun on fresh paper: the last page shows only what the first could not hold.
TEST_F(PageWritingTest, AFullPageIsHeldThenTurned) {
  const std::string text = "one\ntwo\nthree\nfour\nfive\nsix\nseven\neight";
  Write(text, Align::kLeft, 60);
  const int perpage = sheet_.lines.perpage;
  ASSERT_LT(perpage, 8);
  const int turns = (8 + perpage - 1) / perpage - 1;
  EXPECT_EQ(rests, std::vector<double>(turns, 2.5));
  EXPECT_EQ(inked, std::vector<bool>(turns, true)) << "a page turned before it was written";
  std::size_t at = 0;
  for (int line = 0; line < perpage * turns; ++line) at = text.find('\n', at) + 1;
  BITMAP* turned = Copy(screen);
  Write(text.substr(at), Align::kLeft, 60);
  EXPECT_TRUE(Same(screen, turned));
  destroy_bitmap(turned);
}

}  // namespace
