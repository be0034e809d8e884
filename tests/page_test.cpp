// The page: the layout of lines and pages (wrapping, a long word broken, line breaks, alignment,
// page turns) on letters of a known width, and the real hand written on a memory screen that
// stands still, its lines apart, inside the margins, turned when full.
#include "page.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "font.h"
#include "letters.h"
#include "main3.h"
#include "mode.h"
#include "stand.h"
#include "stroke.h"

namespace {

// The text laid out where every character is 10 pixels along with ink across all of it, a space
// 5, a capital's ink 20 rows above the font's y = 0, a 'g' 10 below it and any other letter 10
// above: "word@x" a word, each line ended by "/" and each page by "|", with "^y" after a line
// when rows are asked for. The page's rows are [0, height), 2 kept clear between lines, an empty
// line taking 5.
std::string Laid(const std::u32string& text, int left, int right, Align align = Align::kLeft,
                 int height = 1000, int under = kFreshPage, bool rows = false) {
  const auto tens = [&text](std::size_t first, std::size_t last) {
    const int n = static_cast<int>(10 * (last - first));
    Span ink{0, n, -10, 0, n};  // lead, reach, rise, fall, advance
    for (std::size_t i = first; i < last; ++i) {
      if (text[i] >= U'A' && text[i] <= U'Z') ink.rise = -20;
      if (text[i] == U'g') ink.fall = 10;
    }
    return ink;
  };
  std::string out;
  const Lines lines{left, right, 5, 0, height, 2, 5, under, align};
  for (const Page& page : LayOut(text, tens, lines)) {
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
  // Lines of 10 rows, 2 apart: a page of 22 to 33 rows holds two and no more; the first page
  // goes on below the ink of the page under way, or turns when the next line cannot.
  EXPECT_EQ(Laid(U"a\nb\nc\nd\ne", 0, 1000, Align::kLeft, 33), "a@0/b@0/|c@0/d@0/|e@0/|");
  EXPECT_EQ(Laid(U"a\nb\nc", 0, 1000, Align::kLeft, 21), "a@0/|b@0/|c@0/|");
  EXPECT_EQ(Laid(U"a\nb", 0, 1000, Align::kLeft, 30, 8), "a@0/|b@0/|");
  EXPECT_EQ(Laid(U"a", 0, 1000, Align::kLeft, 30, 20), "|a@0/|");
  // Each line sits as high as its own ink allows: a capital takes more room above, a 'g' below,
  // an empty line its own rows; a page that turns starts at the top again, never with an empty
  // line that did not fit the page before.
  EXPECT_EQ(Laid(U"a\nAg\n\na\nA", 0, 1000, Align::kLeft, 80, kFreshPage, true),
            "a@0^10/Ag@0^32/^44/a@0^61/|A@0^20/|");
  EXPECT_EQ(Laid(U"a\n\nb", 0, 1000, Align::kLeft, 15, kFreshPage, true), "a@0^10/^12/|b@0^10/|");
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
    rests.clear();
    inked.clear();
    stamps = 0;
    ASSERT_EQ(ReadFont(kFontFile, &font_), "");
  }

  // A fresh page for the hand of this size, the pen made for it, and nothing written yet; the mode
  // in force is still, as for a page run, with the rests counted and whether the screen held ink
  // at each.
  void Start(int size, Align align = Align::kLeft, bool vary = false) {
    style_.size = size;
    style_.vary = vary;
    destroy_bitmap(ball);
    ball = PenFor(size);
    clear_to_color(screen, 0);
    sheet_ = NewSheet(font_, ball->w, ball->h, style_, align, 2.5);
    rests.clear();
    inked.clear();
    stamps = 0;
  }
  void Run(const std::function<void()>& work) {
    Mode counting;
    counting.rest = [](void*, double seconds) {
      rests.push_back(seconds), inked.push_back(!InkedRows().empty());
    };
    counting.stampmade = [](void*) { ++stamps; };
    RunIn(counting, [&work] { OnStillPaper(work); });
  }

  // The text written as one pass of a page on fresh paper.
  void Write(const std::string& text, Align align = Align::kLeft, int size = kDefaultSize,
             bool vary = false) {
    Start(size, align, vary);
    TakeText(&sheet_, text);
    Run([this] { WritePage(&sheet_, false); });
  }

  static inline std::vector<double> rests;
  static inline std::vector<bool> inked;
  static inline long long stamps = 0;
  std::vector<Glyph> font_;
  HandStyle style_;
  Sheet sheet_;
};

// The rows from the first ink to the last.
int InkHeight() {
  const auto rows = InkedRows();
  return rows.empty() ? 0 : rows.back().second - rows.front().first;
}

// Lines of capitals, accents and descenders, an empty one among them, from the least size to the
// largest, plain and varied, written one by one as a live feed's lines come: each line inks only
// rows that no line before it on its page inked, it keeps inside the margins (a sixteenth of 768
// each side) and nothing scrolls; and the same text written at once ends on the same page.
TEST_F(PageWritingTest, NoRowHoldsInkOfTwoLinesAndAFeedLaysOutAsAText) {
  const std::vector<std::string> lines = {"Égy", "man", "Åjg", "", "yÉ", "Jåg", "qÅ"};
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
  constexpr int kMargin = kH / 16;
  for (int size : {kSmallestSize, kDefaultSize, 60, kLargestSize}) {
    for (bool vary : {false, true}) {
      SCOPED_TRACE(std::to_string(size) + (vary ? " varied" : ""));
      Start(size, Align::kLeft, vary);
      std::vector<bool> taken(kH);  // the rows inked on the page under way
      BITMAP* before = Copy(screen);
      for (const std::string& line : lines) {
        const std::size_t turns = rests.size();
        Run([this, &line] {
          TakeLine(&sheet_, line);
          WritePage(&sheet_, true);
        });
        if (rests.size() > turns) clear_to_color(before, 0), taken.assign(kH, false);
        std::vector<bool> now(kH);
        for (int y = 0; y < kH; ++y)
          for (int x = 0; x < kW && !now[y]; ++x)
            now[y] = getpixel(screen, x, y) != getpixel(before, x, y);
        for (int y = 0; y < kH; ++y) {
          EXPECT_FALSE(now[y] && taken[y]) << "row " << y << " of '" << line << "'";
          taken[y] = taken[y] || now[y];
        }
        blit(screen, before, 0, 0, 0, 0, kW, kH);
        const auto rows = InkedRows();
        const auto [from, to] = InkedColumns();
        ASSERT_FALSE(rows.empty());
        EXPECT_TRUE(rows.front().first >= kMargin && rows.back().second <= kH - kMargin &&
                    from >= kMargin && to <= kW - kMargin)
            << from << ".." << to;
      }
      const std::size_t turns = rests.size();
      EXPECT_EQ(stripmoves, 0);
      Write(text, Align::kLeft, size, vary);
      EXPECT_EQ(rests.size(), turns);
      EXPECT_TRUE(Same(screen, before));
      destroy_bitmap(before);
    }
  }
}

// Lines of small letters sit a small gap apart, where lines with capitals and descenders take
// their room; and at a large hand a message of several lines still fits a page.
TEST_F(PageWritingTest, LinesTakeTheRoomTheirOwnInkNeeds) {
  for (int size : {kDefaultSize, 60}) {
    Write("man\nsea", Align::kLeft, size);
    const auto rows = InkedRows();
    ASSERT_EQ(rows.size(), 2u) << size;
    for (std::size_t k = 1; k < rows.size(); ++k)
      EXPECT_LE(rows[k].first - rows[k - 1].second, size / 4) << size;
    const int small = InkHeight();
    Write("Jam\nÉgy", Align::kLeft, size);
    EXPECT_GT(InkHeight(), small + 2 * size) << size;
  }
  Write("Dear Ada,\nwe miss you,\nlove, Bob", Align::kLeft, 60);
  EXPECT_TRUE(rests.empty()) << "a page of 3 lines turned at size 60";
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
// begun on fresh paper: the last page shows only what the pages before could not hold; and the
// stamps of all the pages are known before they are written.
TEST_F(PageWritingTest, AFullPageIsHeldThenTurned) {
  std::string text;
  for (int n = 0; n < 12; ++n) text += "Jolly\n";
  text.pop_back();
  // The lines a page holds: the most that are written without a turn.
  int perpage = 0;
  for (std::string some = "Jolly"; rests.empty(); some += "\nJolly") {
    Write(some, Align::kLeft, 60);
    perpage += rests.empty();
  }
  ASSERT_GT(perpage, 0);
  ASSERT_LT(perpage, 12);
  // A recording's progress is told the stamps ahead: every one the pages make, lifts included.
  Start(60);
  TakeText(&sheet_, text);
  const long long foreseen = PageStamps(sheet_);
  Run([this] { WritePage(&sheet_, false); });
  EXPECT_EQ(stamps, foreseen);
  const int turns = (12 + perpage - 1) / perpage - 1;
  EXPECT_EQ(rests, std::vector<double>(turns, 2.5));
  EXPECT_EQ(inked, std::vector<bool>(turns, true)) << "a page turned before it was written";
  BITMAP* turned = Copy(screen);
  Write(text.substr(6 * perpage * turns), Align::kLeft, 60);
  EXPECT_TRUE(Same(screen, turned));
  destroy_bitmap(turned);
}

}  // namespace
