// Writing on a page that stays still, as a person writes a card: the words left to right,
// wrapped at spaces into lines within the margins, line after line down the page, and the page
// held and turned when the next line does not fit.
#pragma once

#include <climits>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "font.h"
#include "lettering.h"

enum class Align { kLeft, kCentre, kRight };

// Where the ink of a run of glyphs reaches, pen included, with the first glyph's left edge at
// x = 0 and the font's y = 0 at y = 0, in pixels of the default strip: columns [lead, reach), rows
// [rise, fall); and how far along it leaves the next glyph's left edge.
struct Span {
  int lead = 0, reach = 0;
  int rise = 0, fall = 0;
  int advance = 0;
};

// A word, or the piece of one that a line holds: the text's characters [first, last), the first
// glyph's left edge at x, its ink as measured.
struct Placed {
  std::size_t first = 0, last = 0;
  int x = 0;
  Span ink;
};

// A line of words, with the font's y = 0 at row y and its lowest ink above row bottom; an empty
// line is an empty line of the text.
struct Line {
  std::vector<Placed> words;
  int y = 0, bottom = 0;
};
using Page = std::vector<Line>;

// Where a page's lines may not reach on the page under way, or kFreshPage on fresh paper.
constexpr int kFreshPage = INT_MIN;

// How lines are laid across and down a page: the ink keeps to columns [left, right) and rows
// [top, bottom), a space between two words, gap rows clear between the ink of two lines, an
// empty line taking blank rows; the first line goes below row under, the ink of the page under
// way; each line aligned so.
struct Lines {
  int left = 0, right = 0;
  int space = 0;
  int top = 0, bottom = 0;
  int gap = 0;
  int blank = 0;
  int under = kFreshPage;
  Align align = Align::kLeft;
};

// The ink of the text's characters [first, last), as they are written together.
using Measure = std::function<Span(std::size_t first, std::size_t last)>;

// The text laid out on pages: each '\n' ends a line and an empty line stays one; the words between
// spaces wrap into lines whose ink keeps within the columns, a word longer than a line broken
// between two letters. Each line goes as high as its own ink lets it, the gap below the ink of
// the line before; one that would cross the bottom starts a new page, which takes at least one.
std::vector<Page> LayOut(const std::u32string& text, const Measure& measure, const Lines& lines);

// The page being written and the hand that writes on it, in pixels of the default strip: its
// lines across and down, where the writing has got to and how long a finished page is held.
struct Sheet {
  const std::vector<Glyph>* font = nullptr;
  HandStyle style;
  int penw = 0, penh = 0;  // the pen as drawn
  Lettering hand;          // the text in hand, its letters varied for the pass
  Lines lines;             // lines.under: the ink on the page under way
  double hold = 1;         // seconds a finished page stays before it is turned
  PixelPoint pen{0, 0};    // where the pen last left the paper
};

// A page of the screen as it is drawn, for this font, pen and hand, lines aligned so and a
// finished page held that long before it is turned.
Sheet NewSheet(const std::vector<Glyph>& glyphs, int penw, int penh, const HandStyle& style,
               Align align, double hold);

// Takes text ('\n' ends a line) in hand, its letters varied afresh.
void TakeText(Sheet* sheet, const std::string& text);

// Takes a feed's next line in hand, its letters varied on from the line before, as they would be
// were the lines one text.
void TakeLine(Sheet* sheet, const std::string& line);

// Writes the text in hand: on a fresh page, or, when going on, from the next free line of the page
// under way. A full page is held and turned. After a stop the pen walks through without drawing.
void WritePage(Sheet* sheet, bool goingon);

// The stamps the pen makes writing the text in hand on fresh pages, lifted ones included: what a
// recording's progress counts towards.
long long PageStamps(const Sheet& sheet);

// Where the ink of the text in hand will be, laid out on a fresh page, over all its pages:
// columns [x0, x1), rows [y0, y1) of the screen as drawn; false when it has none.
bool PageInk(Sheet* sheet, int* x0, int* y0, int* x1, int* y1);

// The pen lifted for a moment, off the paper: the user's requests are looked at.
void PenUp();

// The run's own pass, the pen's strokes put on the page with nothing scrolling and nothing pulled.
void OnStillPaper(const std::function<void()>& work);
