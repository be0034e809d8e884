// The page: the layout of lines and pages (wrapping, a long word broken, line breaks, alignment,
// page turns) on letters of a known width, and the real hand written on a memory screen that
// stands still, its lines apart, inside the margins, turned when full.
#include "page.h"

#include <algorithm>
#include <vector>

#include "cmdline.h"
#include "font.h"
#include "letters.h"
#include "main3.h"
#include "mode.h"
#include "stand.h"
#include "stroke.h"

namespace {

using PageTest = Stand;

// Every character 10 pixels along with ink across all of it, but a space, which has none.
Span Tens(std::size_t first, std::size_t last) {
  Span s;
  s.advance = static_cast<int>(10 * (last - first));
  s.reach = s.advance;
  return s;
}

struct Word {
  std::u32string chars;
  int x;
  bool operator==(const Word& o) const { return chars == o.chars && x == o.x; }
};

std::vector<std::vector<std::vector<Word>>> Laid(const std::u32string& text, const Lines& lines) {
  std::vector<std::vector<std::vector<Word>>> pages;
  for (const Page& page : LayOut(text, Tens, lines)) {
    pages.emplace_back();
    for (const Line& line : page) {
      pages.back().emplace_back();
      for (const Placed& w : line)
        pages.back().back().push_back({text.substr(w.first, w.last - w.first), w.x});
    }
  }
  return pages;
}

Lines Across(int left, int right, int perpage = 100, Align align = Align::kLeft) {
  Lines lines;
  lines.left = left;
  lines.right = right;
  lines.space = 5;
  lines.perpage = perpage;
  lines.align = align;
  return lines;
}

using Pages = std::vector<std::vector<std::vector<Word>>>;

// Words wrap at spaces where the next would cross the right margin, however many spaces stand
// between them; a word that just fits stays.
TEST(PageLayoutTest, WordsWrapAtTheRightMargin) {
  EXPECT_EQ(Laid(U"aa bbb  cc d", Across(100, 160)),
            (Pages{{{{U"aa", 100}, {U"bbb", 125}}, {{U"cc", 100}, {U"d", 125}}}}));
  EXPECT_EQ(Laid(U"aa bbb", Across(100, 155)), (Pages{{{{U"aa", 100}, {U"bbb", 125}}}}));
  EXPECT_EQ(Laid(U"aa bbb", Across(100, 154)), (Pages{{{{U"aa", 100}}, {{U"bbb", 100}}}}));
}

// A word longer than a line is broken between two letters, each piece as long as a line holds,
// and the words after it go on as usual; a line too narrow for one letter still takes one.
TEST(PageLayoutTest, AWordLongerThanALineIsBrokenBetweenLetters) {
  EXPECT_EQ(Laid(U"x abcdefghij k", Across(0, 45)),
            (Pages{{{{U"x", 0}}, {{U"abcd", 0}}, {{U"efgh", 0}}, {{U"ij", 0}, {U"k", 25}}}}));
  EXPECT_EQ(Laid(U"ab", Across(0, 5)), (Pages{{{{U"a", 0}}, {{U"b", 0}}}}));
}

// A line break starts a line, an empty line stays empty, and a line of spaces is empty too.
TEST(PageLayoutTest, LineBreaksStartLinesAndEmptyLinesStay) {
  EXPECT_EQ(Laid(U"a b\n\nc\n  \nd", Across(0, 1000)),
            (Pages{{{{U"a", 0}, {U"b", 15}}, {}, {{U"c", 0}}, {}, {{U"d", 0}}}}));
}

// Each line by itself: its ink ends at the right margin, or stands as far from both margins,
// the odd pixel to the right.
TEST(PageLayoutTest, EveryLineIsAlignedByItself) {
  EXPECT_EQ(Laid(U"aa b\ncccc", Across(10, 61, 100, Align::kRight)),
            (Pages{{{{U"aa", 26}, {U"b", 51}}, {{U"cccc", 21}}}}));
  EXPECT_EQ(Laid(U"aa b\ncccc", Across(10, 61, 100, Align::kCentre)),
            (Pages{{{{U"aa", 18}, {U"b", 43}}, {{U"cccc", 15}}}}));
}

// A page holds its lines and no more; the first page begins where the page under way is.
TEST(PageLayoutTest, APageHoldsItsLinesAndTheNextTakesTheRest) {
  Lines lines = Across(0, 1000, 2);
  EXPECT_EQ(Laid(U"a\nb\nc\nd\ne", lines),
            (Pages{{{{U"a", 0}}, {{U"b", 0}}}, {{{U"c", 0}}, {{U"d", 0}}}, {{{U"e", 0}}}}));
  lines.firstline = 1;
  EXPECT_EQ(Laid(U"a\nb", lines), (Pages{{{{U"a", 0}}}, {{{U"b", 0}}}}));
  lines.firstline = 2;
  EXPECT_EQ(Laid(U"a", lines), (Pages{{}, {{{U"a", 0}}}}));
}

// The rows that hold ink, as runs [from, to).
std::vector<std::pair<int, int>> InkedRows(BITMAP* bmp, int paper) {
  std::vector<std::pair<int, int>> runs;
  for (int y = 0; y < bmp->h; ++y) {
    bool inked = false;
    for (int x = 0; x < bmp->w && !inked; ++x) inked = getpixel(bmp, x, y) != paper;
    if (inked && (runs.empty() || runs.back().second != y)) runs.push_back({y, y + 1});
    if (inked) runs.back().second = y + 1;
  }
  return runs;
}

// Columns [from, to) that hold ink within rows [y0, y1).
std::pair<int, int> InkedColumns(BITMAP* bmp, int paper, int y0, int y1) {
  int from = bmp->w, to = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = 0; x < bmp->w; ++x)
      if (getpixel(bmp, x, y) != paper) from = std::min(from, x), to = std::max(to, x + 1);
  return {from, to};
}

class PageWritingTest;
std::vector<int> RowsOfLine(PageWritingTest* test, const std::vector<std::string>& lines,
                            std::size_t n, int size);

class PageWritingTest : public Stand {
 public:
  void WriteText(const std::string& text, int size) { Write(text, Align::kLeft, size); }

 protected:
  void SetUp() override {
    Stand::SetUp();
    ASSERT_EQ(ReadFont(kFontFile, &font_), "");
    destroy_bitmap(ball);
    ball = PenFor(style_.size);
    clear_to_color(screen, 0);
  }

  // The text written as one pass of a page: the mode in force is still, as for a page run, with
  // the rests counted and the screen at each rest kept.
  void Write(const std::string& text, Align align, int size = kDefaultSize) {
    style_.size = size;
    destroy_bitmap(ball);
    ball = PenFor(size);
    sheet_ = NewSheet(font_, ball->w, ball->h, style_, align, 2.5);
    TakeText(&sheet_, text);
    Mode counting;
    counting.rest = [](double seconds) {
      rests.push_back(seconds);
      inked.push_back(InkedRows(screen, 0).size());
    };
    rests.clear();
    inked.clear();
    RunIn(counting, [this] { OnStillPaper([this] { WritePage(&sheet_, false); }); });
  }

  static std::vector<double> rests;
  static std::vector<std::size_t> inked;
  std::vector<Glyph> font_;
  HandStyle style_;
  Sheet sheet_;
};
std::vector<double> PageWritingTest::rests;
std::vector<std::size_t> PageWritingTest::inked;

// Three lines, capitals and descenders among them, at the default size and the largest whose
// page holds three: no row holds ink of two lines (each line written alone, the others left
// empty, inks rows no other line inks, and together they ink the rows of the whole), the ink keeps
// inside the margins (a sixteenth of 768 each side) and nothing scrolled.
TEST_F(PageWritingTest, LinesKeepApartAndInsideTheMargins) {
  const std::vector<std::string> lines = {"Jolly gypsy", "Happy day,", "Ada!"};
  for (int size : {kDefaultSize, 48}) {
    clear_to_color(screen, 0);
    Write(lines[0] + "\n" + lines[1] + "\n" + lines[2], Align::kLeft, size);
    ASSERT_EQ(sheet_.lines.perpage >= 3, true) << size;
    EXPECT_TRUE(rests.empty());
    EXPECT_EQ(stripmoves, 0);
    const auto rows = InkedRows(screen, 0);
    constexpr int kMargin = kH / 16;
    EXPECT_GE(rows.front().first, kMargin);
    EXPECT_LE(rows.back().second, kH - kMargin);
    const auto [from, to] = InkedColumns(screen, 0, 0, kH);
    EXPECT_GE(from, kMargin);
    EXPECT_LE(to, kW - kMargin);
    std::vector<int> whole;
    for (const auto& [y0, y1] : rows)
      for (int y = y0; y < y1; ++y) whole.push_back(y);
    std::vector<int> owner(kH, -1), all;
    for (std::size_t n = 0; n < lines.size(); ++n)
      for (int y : RowsOfLine(this, lines, n, size)) {
        EXPECT_EQ(owner[y], -1) << "row " << y << " of lines " << owner[y] << " and " << n;
        owner[y] = static_cast<int>(n);
        all.push_back(y);
      }
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, whole) << size;
  }
}

std::vector<int> RowsOfLine(PageWritingTest* test, const std::vector<std::string>& lines,
                            std::size_t n, int size) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? "\n" : "") + (i == n ? lines[i] : "");
  clear_to_color(screen, 0);
  test->WriteText(text, size);
  std::vector<int> rows;
  for (const auto& [y0, y1] : InkedRows(screen, 0))
    for (int y = y0; y < y1; ++y) rows.push_back(y);
  return rows;
}

// Centred, every line's ink stands as far from either margin, to the pixel.
TEST_F(PageWritingTest, CentredLinesStandInTheMiddle) {
  Write("Dear Ada,\nhappy birthday!\nBob", Align::kCentre);
  const auto rows = InkedRows(screen, 0);
  ASSERT_EQ(rows.size(), 3u);
  for (const auto& [y0, y1] : rows) {
    const auto [from, to] = InkedColumns(screen, 0, y0, y1);
    EXPECT_LE(std::abs(from - (kW - to)), 2) << from << ".." << to;
  }
}

// A text too long for a page goes on page after page, each held as asked while full and the next
// begun on fresh paper: the last page shows only what the first could not hold.
TEST_F(PageWritingTest, AFullPageIsHeldThenTurned) {
  Write("one\ntwo\nthree\nfour\nfive\nsix\nseven\neight", Align::kLeft, 60);
  const int perpage = sheet_.lines.perpage;
  ASSERT_LT(perpage, 8);
  const std::size_t turns = (8 + perpage - 1) / perpage - 1;
  ASSERT_EQ(rests.size(), turns);
  for (double s : rests) EXPECT_EQ(s, 2.5);
  // Every page full but the last, which shows the words no page before held.
  for (std::size_t n : inked) EXPECT_GT(n, 0u);
  const std::vector<std::string> words = {"one",  "two", "three", "four",
                                          "five", "six", "seven", "eight"};
  std::string last;
  for (std::size_t i = perpage * turns; i < words.size(); ++i)
    last += (last.empty() ? "" : "\n") + words[i];
  BITMAP* turned = Copy(screen);
  clear_to_color(screen, 0);
  Write(last, Align::kLeft, 60);
  EXPECT_TRUE(Same(screen, turned));
  destroy_bitmap(turned);
}

// The ink the layout foresees for the trim holds what the pen writes, and little more.
TEST_F(PageWritingTest, TheForeseenInkIsWhereThePenWrites) {
  Write("Happy birthday,\nAda!", Align::kRight);
  int x0, y0, x1, y1;
  ASSERT_TRUE(PageInk(&sheet_, &x0, &y0, &x1, &y1));
  const auto rows = InkedRows(screen, 0);
  const auto [from, to] = InkedColumns(screen, 0, 0, kH);
  EXPECT_TRUE(rests.empty());
  // It holds the ink, and errs outward by no more than a curve's bulge.
  EXPECT_LE(x0, from);
  EXPECT_GE(x1, to);
  EXPECT_LE(y0, rows.front().first);
  EXPECT_GE(y1, rows.back().second);
  EXPECT_LE(from - x0 + (to - x1) * -1 + rows.front().first - y0 + y1 - rows.back().second, 24);
}

// The page's options: a bad value or a companion they cannot go with is one line naming the
// option and status 2; a line break in --text is taken only for a page.
int ReadLine(std::vector<std::string> words, Options* options, std::string* err) {
  words.insert(words.begin(), "inkstrip");
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  int status = 0;
  *err = Captured(
      2, [&] { status = ReadCommandLine(static_cast<int>(words.size()), argv.data(), options); });
  return status;
}

TEST(PageOptionsTest, BadValuesAndCompanionsAreRefusedNamingTheOption) {
  const struct {
    std::vector<std::string> words;
    const char* problem;
  } kRefused[] = {
      {{"--page", "--align", "middle"},
       "--align takes left, centre (or center) or right, not 'middle'"},
      {{"--align", "left"}, "--align goes with --page"},
      {{"--record", "a.gif", "--hold", "60.5"},
       "--hold takes seconds, a number from 0 to 60, not '60.5'"},
      {{"--record", "a.gif", "--hold", "-1"}, "not '-1'"},
      {{"--record", "a.gif", "--hold", "1s"}, "not '1s'"},
      {{"--record", "a.gif", "--hold", "."}, "not '.'"},
      {{"--record", "a.gif", "--hold", ""}, "not ''"},
      {{"--hold", "2"}, "--hold goes with --record or --page"},
      {{"--page", "--trim"}, "--trim goes with --record and --page"},
      {{"--record", "a.gif", "--trim"}, "--trim goes with --record and --page"},
      {{"--record", "a.gif", "--page", "--trim", "--video-size", "640x480"}, "--video-size"},
      {{"--record", "a.gif", "--page", "--trim", "--half"}, "--half"},
      {{"--text", "a\nb"}, "cannot write U+000A (a line break)"},
  };
  for (const auto& r : kRefused) {
    Options o;
    std::string err;
    EXPECT_EQ(ReadLine(r.words, &o, &err), 2) << r.problem;
    EXPECT_NE(err.find(r.problem), std::string::npos) << err;
    EXPECT_EQ(err.find("inkstrip: "), 0u) << err;
  }
  const struct {
    std::vector<std::string> words;
    Align align;
    double hold;
  } kTaken[] = {
      {{"--page", "--align", "center"}, Align::kCentre, 1},
      {{"--page", "--align", "centre", "--hold", "0"}, Align::kCentre, 0},
      {{"--page", "--align", "right", "--hold", "60"}, Align::kRight, 60},
      {{"--record", "a.mp4", "--hold", "2.5"}, Align::kLeft, 2.5},
      {{"--record", "a.gif", "--page", "--trim", "--text", "a\nb"}, Align::kLeft, 1},
  };
  for (const auto& r : kTaken) {
    Options o;
    std::string err;
    EXPECT_EQ(ReadLine(r.words, &o, &err), kGoOn) << err;
    EXPECT_EQ(o.align, r.align);
    EXPECT_EQ(o.hold, r.hold);
  }
}

}  // namespace
