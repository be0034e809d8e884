// The page: the text laid out in lines and pages within margins in proportion to the screen, and
// written there word by word with the pen lifted and carried between strokes, on paper that does
// not move.
#include "page.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "geometry.h"
#include "letters.h"
#include "main3.h"
#include "mode.h"
#include "pen.h"
#include "scale.h"
#include "stroke.h"

namespace {

// The margins, each side, as a share of the page's shorter side.
constexpr int kMarginShare = 16;
// Rows left clear between one line's lowest ink and the next line's highest, as a share of the
// size: enough for the eye to keep the lines apart, as a hand leaves on an unruled card.
constexpr int kLineGapShare = 8;
// A lifted pen travels this many times as far as a writing one in a stamp's time.
constexpr double kLiftedFaster = 4;
// The pen goes down for the next stroke without lifting when it starts this near, in pen widths.
constexpr double kNoLift = 1;
// Where a lifted pen's stamps fall: left of and above the screen, where no pen shows.
constexpr int kOffPage = -(kScreenW + 4096);
constexpr int kRounding = 1;  // pixels

// Font units from the font's y = 0 that the points of glyphs [first, last) may reach, up (top)
// and down (bottom), however the hand varies them.
void LetterRows(const Lettering& hand, std::size_t first, std::size_t last, double* top,
                double* bottom) {
  const double grow = hand.vary ? kSizeVariation : 0, shift = hand.vary ? kRiseVariation : 0;
  // A varied letter is scaled about the baseline and moved up or down.
  const auto reach = [&](double y) {
    const double away = y - kFontBaseline;
    *top = std::min(*top, kFontBaseline + away * (away < 0 ? 1 + grow : 1 - grow) - shift);
    *bottom = std::max(*bottom, kFontBaseline + away * (away > 0 ? 1 + grow : 1 - grow) + shift);
  };
  for (std::size_t i = first; i < last; ++i) {
    for (const auto& stroke : hand.glyphline[i].strokes)
      for (FontPoint p : stroke) reach(p.y);
    for (const auto& mark : hand.glyphline[i].marks)
      for (FontPoint p : mark) reach(p.y);
  }
}

Span Measured(const Sheet& sheet, std::size_t first, std::size_t last) {
  Span span;
  const Lettering& hand = sheet.hand;
  double x = 0;
  for (std::size_t i = first; i < last; ++i) {
    const Glyph& g = hand.glyphline[i];
    x += std::lround((g.right - g.left) * hand.variation[i].size * hand.frame.scale);
  }
  span.advance = static_cast<int>(x);
  // A curve keeps within its control points, which may stand a little outside the stroke's.
  double x0 = INT_MAX, x1 = INT_MIN, y0 = INT_MAX, y1 = INT_MIN;
  for (const auto& stroke : PartStrokes(hand, first, last, 0, 0))
    for (const Cubic& c : StrokeCurves(stroke))
      for (int k = 0; k < 8; k += 2) {
        x0 = std::min<double>(x0, c.p[k]), x1 = std::max<double>(x1, c.p[k]);
        y0 = std::min<double>(y0, c.p[k + 1]), y1 = std::max<double>(y1, c.p[k + 1]);
      }
  if (x0 > x1) return span;
  // The library's samples may round a pixel past the control points.
  span.lead = static_cast<int>(std::floor(x0)) - kRounding;
  span.reach = static_cast<int>(std::ceil(x1)) + UnscaledPixels(sheet.penw) + kRounding;
  // Each line is kept clear of the next however its letters are varied on any pass.
  double top = INT_MAX, bottom = INT_MIN;
  LetterRows(hand, first, last, &top, &bottom);
  y0 = std::min(y0, top * hand.frame.scale);
  y1 = std::max(y1, bottom * hand.frame.scale);
  span.rise = static_cast<int>(std::floor(y0)) - kRounding;
  span.fall = static_cast<int>(std::ceil(y1)) + UnscaledPixels(sheet.penh) + kRounding;
  return span;
}

// The line's ink moved across as the alignment asks.
void Aligned(Line* line, const Lines& lines) {
  if (line->words.empty() || lines.align == Align::kLeft) return;
  const int ends = line->words.back().x + line->words.back().ink.reach;
  const int spare = lines.right - ends;
  const int by = lines.align == Align::kRight ? spare : spare / 2;
  for (Placed& w : line->words) w.x += by;
}

// The rows [rise, fall) of a line's ink from the font's y = 0; an empty one takes blank rows.
void LineRows(const Line& line, const Lines& lines, int* rise, int* fall) {
  *rise = INT_MAX;
  *fall = INT_MIN;
  for (const Placed& w : line.words)
    if (w.ink.rise < w.ink.fall)
      *rise = std::min(*rise, w.ink.rise), *fall = std::max(*fall, w.ink.fall);
  if (*rise > *fall) *rise = 0, *fall = lines.blank;
}

// Where a line's pages and lines go as they are made.
struct Layout {
  const Lines& lines;
  std::vector<Page> pages{1};
  int under;  // as Lines::under, for the page being laid out

  void Add(Line line) {
    int rise = 0, fall = 0;
    LineRows(line, lines, &rise, &fall);
    const bool fresh = under == kFreshPage;
    line.y = (fresh ? lines.top : under + lines.gap) - rise;
    // An empty line that does not fit ends the page without starting the next one blank.
    if (!fresh && line.y + fall > lines.bottom && !line.words.empty()) {
      pages.emplace_back();
      line.y = lines.top - rise;
    }
    line.bottom = under = line.y + fall;
    Aligned(&line, lines);
    pages.back().push_back(std::move(line));
  }
};

bool Fits(const Placed& w, const Lines& lines) { return w.x + w.ink.reach <= lines.right; }

// The most characters from first, at least one, that fit on a line of their own.
std::size_t LongestPiece(std::size_t first, std::size_t last, const Measure& measure,
                         const Lines& lines) {
  std::size_t most = 1;
  std::size_t lo = 2, hi = last - first;
  while (lo <= hi) {
    const std::size_t mid = (lo + hi) / 2;
    const Span ink = measure(first, first + mid);
    if (lines.left - ink.lead + ink.reach <= lines.right) {
      most = mid;
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  return most;
}

// One line of the text, its words wrapped onto as many lines as they need.
void LayParagraph(const std::u32string& text, std::size_t from, std::size_t to,
                  const Measure& measure, Layout* layout) {
  const Lines& lines = layout->lines;
  Line line;
  int cursor = 0;  // where the next word's left edge goes, a space after the last word
  std::size_t a = from;
  while (a < to) {
    if (text[a] == U' ') {
      ++a;
      continue;
    }
    std::size_t b = std::min(text.find(U' ', a), to);
    while (a < b) {
      Placed w{a, b, 0, measure(a, b)};
      w.x = line.words.empty() ? lines.left - w.ink.lead : cursor;
      if (!Fits(w, lines) && !line.words.empty()) {
        layout->Add(std::move(line));
        line = Line();
        continue;
      }
      if (!Fits(w, lines)) {
        w.last = a + LongestPiece(a, b, measure, lines);
        w.ink = measure(a, w.last);
        w.x = lines.left - w.ink.lead;
      }
      line.words.push_back(w);
      cursor = w.x + w.ink.advance + lines.space;
      a = w.last;
      if (a < b) {
        layout->Add(std::move(line));
        line = Line();
      }
    }
  }
  layout->Add(std::move(line));
}

int PageWidth() { return UnscaledPixels(drawing.w); }
int PageHeight() { return UnscaledPixels(drawing.h); }
// The pen puts the default strip where it stands on a screen of another shape; the page is the
// whole screen, so it is laid out from the screen's corner, that far up and to the left.
int PageLeft() { return -UnscaledPixels(StripLeft()); }
int PageTop() { return -UnscaledPixels(StripTop()); }

// The fewest stamps that keep a curve joined.
int CurveStamps(const Lettering& hand, const Cubic& c) {
  return StampsFor(PolygonLength(c), 0, hand.step);
}

// A stroke, curve by curve.
void DrawStroke(const Lettering& hand, const std::vector<PixelPoint>& points) {
  for (const Cubic& c : StrokeCurves(points)) {
    Moveto(c.p[0], c.p[1]);
    Curveto(c.p + 2, CurveStamps(hand, c));
  }
}

// The stamps of the pen's way from one point to the next, lifted: none when it stays down.
int TravelStamps(const Lettering& hand, PixelPoint from, PixelPoint to) {
  const double way = std::hypot(to.x - from.x, to.y - from.y);
  return way <= kNoLift * hand.penwidth ? 0 : StampsFor(way, 0, hand.step * kLiftedFaster);
}

// The pen lifted and carried: a curve's time, its stamps off the page in proportion to the way.
void Travel(Sheet* sheet, PixelPoint to) {
  const int stamps = TravelStamps(sheet->hand, sheet->pen, to);
  sheet->pen = to;
  if (stamps == 0) return;
  Moveto(kOffPage, kOffPage);
  const int still[6] = {kOffPage, kOffPage, kOffPage, kOffPage, kOffPage, kOffPage};
  Curveto(still, stamps);
}

// The word's strokes in the order the pen makes them, the pen lifted between them. The stamp
// count starts again with every word, so that it never grows with the text.
void WriteWord(Sheet* sheet, const Placed& w, int top) {
  t = 0;
  held = 0;
  for (const auto& stroke : PartStrokes(sheet->hand, w.first, w.last, w.x, top)) {
    if (stroke.empty()) continue;
    Travel(sheet, stroke.front());
    DrawStroke(sheet->hand, stroke);
    sheet->pen = stroke.back();
  }
}

// The finished page stays a while, and the next begins on fresh paper; after a stop nothing more
// is drawn.
void Turn(Sheet* sheet) {
  // A press during the hold saves the full page, not fresh paper.
  if (Pause(sheet->hold)) clear_to_color(screen, paper);
  sheet->lines.under = kFreshPage;
}

std::vector<Page> Laid(const Sheet& sheet, int under) {
  Lines lines = sheet.lines;
  lines.under = under;
  return LayOut(
      sheet.hand.text, [&sheet](std::size_t a, std::size_t b) { return Measured(sheet, a, b); },
      lines);
}

}  // namespace

std::vector<Page> LayOut(const std::u32string& text, const Measure& measure, const Lines& lines) {
  Layout layout{lines, std::vector<Page>(1), lines.under};
  for (std::size_t from = 0;;) {
    const std::size_t to = std::min(text.find(kLineBreak, from), text.size());
    LayParagraph(text, from, to, measure, &layout);
    if (to >= text.size()) break;
    from = to + 1;
  }
  return layout.pages;
}

Sheet NewSheet(const std::vector<Glyph>& glyphs, int penw, int penh, const HandStyle& style,
               Align align, double hold) {
  Sheet sheet;
  sheet.font = &glyphs;
  sheet.style = style;
  sheet.penw = penw;
  sheet.penh = penh;
  sheet.hold = hold;
  sheet.hand.random.seed(style.seed);  // a feed's first line is varied as a text's would be
  const int margin = std::min(PageWidth(), PageHeight()) / kMarginShare;
  sheet.lines.left = PageLeft() + margin;
  sheet.lines.right = PageLeft() + PageWidth() - margin;
  sheet.lines.top = PageTop() + margin;
  sheet.lines.bottom = PageTop() + PageHeight() - margin;
  sheet.lines.gap = style.size / kLineGapShare;
  // An empty line takes the rows of a line of small letters.
  sheet.lines.blank = style.size + UnscaledPixels(penh);
  sheet.lines.align = align;
  const double scale = static_cast<double>(style.size) / kXHeightUnits;
  const Glyph space = GlyphFor(U' ', glyphs);
  sheet.lines.space = static_cast<int>(std::lround((space.right - space.left) * scale));
  return sheet;
}

void TakeText(Sheet* sheet, const std::string& text) {
  sheet->hand = NewLinedLettering(text, *sheet->font, sheet->penw, sheet->penh, sheet->style);
  VaryLetters(&sheet->hand);
}

void TakeLine(Sheet* sheet, const std::string& line) {
  const std::mt19937 random = sheet->hand.random;
  sheet->hand = NewLinedLettering(line, *sheet->font, sheet->penw, sheet->penh, sheet->style);
  sheet->hand.random = random;
  VaryLetters(&sheet->hand);
}

void WritePage(Sheet* sheet, bool goingon) {
  if (!goingon && sheet->lines.under != kFreshPage) Turn(sheet);
  const std::vector<Page> pages = Laid(*sheet, sheet->lines.under);
  for (std::size_t p = 0; p < pages.size(); ++p) {
    if (p > 0) Turn(sheet);
    for (const Line& line : pages[p]) {
      for (const Placed& w : line.words) WriteWord(sheet, w, line.y);
      sheet->lines.under = line.bottom;
    }
  }
}

long long PageStamps(const Sheet& sheet) {
  long long stamps = 0;
  PixelPoint pen = sheet.pen;
  for (const Page& page : Laid(sheet, kFreshPage))
    for (const Line& line : page)
      for (const Placed& w : line.words)
        for (const auto& stroke : PartStrokes(sheet.hand, w.first, w.last, w.x, line.y)) {
          if (stroke.empty()) continue;
          stamps += TravelStamps(sheet.hand, pen, stroke.front());
          for (const Cubic& c : StrokeCurves(stroke)) stamps += CurveStamps(sheet.hand, c);
          pen = stroke.back();
        }
  return stamps;
}

bool PageInk(Sheet* sheet, int* x0, int* y0, int* x1, int* y1) {
  *x0 = *y0 = INT_MAX;
  *x1 = *y1 = INT_MIN;
  for (const Page& page : Laid(*sheet, kFreshPage)) {
    for (const Line& line : page) {
      const int top = line.y;
      for (const Placed& w : line.words) {
        if (w.ink.reach <= w.ink.lead) continue;
        *x0 = std::min(*x0, ScaledPixels(w.x + w.ink.lead) + StripLeft());
        *x1 = std::max(*x1, ScaledPixels(w.x + w.ink.reach) + StripLeft());
        *y0 = std::min(*y0, ScaledPixels(top + w.ink.rise) + StripTop());
        *y1 = std::max(*y1, ScaledPixels(top + w.ink.fall) + StripTop());
      }
    }
  }
  return *x0 < *x1;
}

void PenUp() {
  Moveto(kOffPage, kOffPage);
  const int still[6] = {kOffPage, kOffPage, kOffPage, kOffPage, kOffPage, kOffPage};
  Curveto(still, kFewestStamps);
}

void OnStillPaper(const std::function<void()>& work) {
  Mode still = mode;
  still.still = true;
  RunIn(still, work);
}
