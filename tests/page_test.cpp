// The page: lines and pages laid out on letters of a known width, and the real hand written on a
// memory screen that stands still, its lines apart, inside the margins, turned when full.
#include "page.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "mode.h"
#include "stand.h"
#include "stroke.h"

namespace {

// The text laid out on letters 10 pixels along, inked across, 10 rows above y = 0 (an 'A' 20, a 'g'
// 10 below too), a space 5, 2 rows between lines, an empty one 5, the page rows [0, height):
// "word@x", each line ended by "/" (after "^y" if rows are asked for) and each page by "|".
std::string Laid(const std::u32string& text, int left, int right, Align align = Align::kLeft,
                 int height = 1000, int under = kFreshPage, bool rows = false) {
  const auto tens = [&text](std::size_t first, std::size_t last) {
    const std::u32string_view word(text.data() + first, last - first);
    const int n = static_cast<int>(10 * word.size());
    const bool high = word.find(U'A') != word.npos, low = word.find(U'g') != word.npos;
    return Span{0, n, high ? -20 : -10, low ? 10 : 0, n};  // lead, reach, rise, fall, advance
  };
  std::string out;
  for (const Page& page : LayOut(text, tens, {left, right, 5, 0, height, 2, 5, under, align})) {
    for (const Line& line : page) {
      for (const Placed& w : line.words)
        out += (&w == &line.words.front() ? "" : " ") +
               std::string(text.begin() + w.first, text.begin() + w.last) + "@" +
               std::to_string(w.x);
      out += (rows ? "^" + std::to_string(line.y) : "") + "/";
    }
    out += "|";
  }
  return out;
}

TEST(PageLayoutTest, LinesWrapBreakAlignAndFillPages) {
  // Words wrap at spaces, however many, before one that would cross the margin.
  EXPECT_EQ(Laid(U"aa bbb  cc d", 100, 160), "aa@100 bbb@125/cc@100 d@125/|");
  EXPECT_EQ(Laid(U"aa bbb", 100, 155), "aa@100 bbb@125/|");
  EXPECT_EQ(Laid(U"aa bbb", 100, 154), "aa@100/bbb@100/|");
  // A long word is broken into pieces a line long; a line too narrow for a letter takes one.
  EXPECT_EQ(Laid(U"x abcdefghij k", 0, 45), "x@0/abcd@0/efgh@0/ij@0 k@25/|");
  EXPECT_EQ(Laid(U"ab", 0, 5), "a@0/b@0/|");
  // A line break starts a line, an empty line stays empty, and a line of spaces is empty too.
  EXPECT_EQ(Laid(U"a b\n\nc\n  \nd", 0, 1000), "a@0 b@15//c@0//d@0/|");
  // Each line aligned by itself, a centred one's odd pixel to the right.
  EXPECT_EQ(Laid(U"aa b\ncccc", 10, 61, Align::kRight), "aa@26 b@51/cccc@21/|");
  EXPECT_EQ(Laid(U"aa b\ncccc", 10, 61, Align::kCentre), "aa@18 b@43/cccc@15/|");
  // 22 to 33 rows hold two lines, no more; the first page goes below the ink under way, or turns.
  EXPECT_EQ(Laid(U"a\nb\nc\nd\ne", 0, 1000, Align::kLeft, 33), "a@0/b@0/|c@0/d@0/|e@0/|");
  EXPECT_EQ(Laid(U"a\nb\nc", 0, 1000, Align::kLeft, 22), "a@0/b@0/|c@0/|");
  EXPECT_EQ(Laid(U"a\nb", 0, 1000, Align::kLeft, 30, 8), "a@0/|b@0/|");
  EXPECT_EQ(Laid(U"a", 0, 1000, Align::kLeft, 30, 20), "|a@0/|");
  // Each line takes the rows its own ink needs; a turned page starts at the top, never with an
  // empty line that did not fit the page before.
  EXPECT_EQ(Laid(U"a\nAg\n\na\nA", 0, 1000, Align::kLeft, 80, kFreshPage, true),
            "a@0^10/Ag@0^32/^44/a@0^61/|A@0^20/|");
  EXPECT_EQ(Laid(U"a\n\nb", 0, 1000, Align::kLeft, 15, kFreshPage, true), "a@0^10/^12/|b@0^10/|");
}

// The runs of inked rows, each {from, to, left, right}: rows [from, to), ink in columns [left,
// right).
std::vector<std::array<int, 4>> InkRuns() {
  std::vector<std::array<int, 4>> runs;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      if (getpixel(screen, x, y) == 0) continue;
      if (runs.empty() || runs.back()[1] < y) runs.push_back({y, y + 1, x, x + 1});
      std::array<int, 4>& run = runs.back();
      run = {run[0], y + 1, std::min(run[2], x), std::max(run[3], x + 1)};
    }
  return runs;
}

class PageWritingTest : public Stand {
 protected:
  // A fresh page for the hand of this size and the pen made for it, nothing counted yet.
  void Start(int size, Align align = Align::kLeft, bool vary = false) {
    style_.size = size;
    style_.vary = vary;
    destroy_bitmap(ball);
    ball = PenFor(size);
    clear_to_color(screen, 0);
    sheet_ = NewSheet(font_, ball->w, ball->h, style_, align, 2.5);
    rests.clear(), held.clear(), stamps = 0;
  }
  // The work run as a page run is, on still paper, counting the stamps and the rests, with the
  // runs of inked rows (a line's each, here) held at each.
  void Run(const std::function<void()>& work) {
    Mode counting;
    counting.rest = [](void*, double seconds) {
      rests.push_back(seconds), held.push_back(InkRuns().size());
    };
    counting.stampmade = [](void*) { ++stamps; };
    RunIn(counting, [&work] { OnStillPaper(work); });
  }
  // The text written as one pass of a page on fresh paper, its stamps foreseen.
  void Write(const std::string& text, Align align = Align::kLeft, int size = kDefaultSize,
             bool vary = false) {
    Start(size, align, vary);
    TakeText(&sheet_, text);
    foreseen_ = PageStamps(sheet_);
    Run([this] { WritePage(&sheet_, false); });
  }

  static inline std::vector<double> rests;
  static inline std::vector<std::size_t> held;
  static inline long long stamps = 0;
  long long foreseen_ = 0;
  const std::vector<Glyph> font_ = TheFont();
  HandStyle style_;
  Sheet sheet_;
};

// Lines of capitals, accents and descenders, an empty one among them, at the least size to the
// largest, plain and varied, written as a live feed's lines come: each inks only rows below the
// ink of its page, a small gap below small letters, inside the margins; nothing scrolls, and the
// text written at once ends the same.
TEST_F(PageWritingTest, AFeedsLinesStandApartInsideTheMarginsAsATextsWould) {
  const std::vector<std::string> lines = {"Égy", "man", "sea", "Åjg", "", "yÉ", "Jåg", "qÅ"};
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
  constexpr int kMargin = kH / 16;
  for (int size : {kSmallestSize, kDefaultSize, 60, kLargestSize}) {
    for (bool vary : {false, true}) {
      SCOPED_TRACE(std::to_string(size) + (vary ? " varied" : ""));
      Start(size, Align::kLeft, vary);
      for (const std::string& line : lines) {
        const std::size_t turns = rests.size();
        auto was = InkRuns();
        Run([this, &line] { TakeLine(&sheet_, line), WritePage(&sheet_, true); });
        if (rests.size() > turns) was.clear();
        // The runs of ink before stand as they were, the line's own in runs of their own below.
        const auto rows = InkRuns();
        ASSERT_GE(rows.size(), was.size() + !line.empty()) << "'" << line << "'";
        EXPECT_TRUE(std::equal(was.begin(), was.end(), rows.begin())) << "'" << line << "'";
        if (line == "sea" && !vary && !was.empty()) {  // small letters close, give or take a pixel
          EXPECT_LE(rows[was.size()][0] - was.back()[1], size / 4 + 1);
        }
        for (const auto& [from, to, left, right] : rows)
          EXPECT_TRUE(from >= kMargin && to <= kH - kMargin && left >= kMargin &&
                      right <= kW - kMargin)
              << from << ".." << to << " x " << left << ".." << right;
      }
      EXPECT_EQ(stripmoves, 0);
      const auto fed = std::make_pair(rests.size(), Digest(screen));
      Write(text, Align::kLeft, size, vary);
      EXPECT_EQ(std::make_pair(rests.size(), Digest(screen)), fed);
    }
  }
}

// A large hand's card fits a page; centred, each line's ink stands as far from either margin, and
// the ink foreseen for the trim holds what the pen writes, erring outward by a curve's bulge.
TEST_F(PageWritingTest, LinesStandCentredWhereTheirInkWasForeseen) {
  Write("Dear Ada,\nwe miss you,\nlove, Bob", Align::kLeft, 60);
  EXPECT_TRUE(rests.empty()) << "a page of 3 lines turned at size 60";
  Write("Dear Ada,\nhappy birthday!\nBob", Align::kCentre);
  const auto rows = InkRuns();
  ASSERT_EQ(rows.size(), 3u);
  int x0, y0, x1, y1, from = kW, to = 0;
  for (const auto& [top, bottom, left, right] : rows) {
    EXPECT_LE(std::abs(left - (kW - right)), 2) << left << ".." << right;
    from = std::min(from, left), to = std::max(to, right);
  }
  ASSERT_TRUE(PageInk(&sheet_, &x0, &y0, &x1, &y1));
  const int top = rows.front()[0], bottom = rows.back()[1];
  EXPECT_TRUE(x0 <= from && y0 <= top && x1 >= to && y1 >= bottom);
  EXPECT_LE(from - x0 + top - y0 + x1 - to + y1 - bottom, 24);
}

// A text too long for a page goes on page after page, each held as asked once written, full, and
// the next begun on fresh paper, the last showing only what the pages before could not hold; and
// the stamps of all the pages are foreseen.
TEST_F(PageWritingTest, AFullPageIsHeldThenTurned) {
  std::string text;
  for (int n = 0; n < 13; ++n) text += "Jolly\n";  // and an empty line, which turns no page
  Write(text, Align::kLeft, 60);
  EXPECT_EQ(stamps, foreseen_);
  ASSERT_TRUE(!held.empty() && held[0] > 0) << "no page turned, or one turned blank";
  const std::size_t perpage = held[0], turns = 12 / perpage;  // pages of 13 lines, less one
  EXPECT_EQ(rests, std::vector<double>(turns, 2.5));
  EXPECT_EQ(held, std::vector<std::size_t>(turns, perpage));
  const std::uint64_t turned = Digest(screen);
  Write(text.substr(6 * perpage * turns), Align::kLeft, 60);
  EXPECT_EQ(Digest(screen), turned);
}

}  // namespace
