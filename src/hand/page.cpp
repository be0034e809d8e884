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
// Rows left clear between one line's lowest ink and the next line's highest, besides the pen.
constexpr int kLineGap = 2;  // pixels
// A lifted pen travels this many times as far as a writing one in a stamp's time.
constexpr double kLiftedFaster = 4;
// The pen goes down for the next stroke without lifting when it starts this near, in pen widths.
constexpr double kNoLift = 1;
// Where a lifted pen's stamps fall: left of and above the screen, where no pen shows.
constexpr int kOffPage = -(kScreenW + 4096);
constexpr int kRounding = 1;  // pixels

// Font units above and below the font's y = 0 that a letter of the text may reach, varied or not.
void FontRows(const std::vector<Glyph>& glyphs, bool vary, double* top, double* bottom) {
  *top = 0;
  *bottom = 0;
  auto take = [top, bottom](const std::vector<std::vector<FontPoint>>& strokes) {
    for (const auto& stroke : strokes)
      for (FontPoint p : stroke)
        *top = std::min<double>(*top, p.y), *bottom = std::max<double>(*bottom, p.y);
  };
  // Every character the hand can write, the Latin letters and marks included.
  for (char32_t c = U' '; c < 0x2100; ++c) {
    if (!Covered(c)) continue;
    const Glyph g = GlyphFor(c, glyphs);
    take(g.strokes);
    take(g.marks);
  }
  if (!vary) return;
  *top = kXHeightUnits + (*top - kXHeightUnits) * (1 + kSizeVariation) - kRiseVariation;
  *bottom = kXHeightUnits + (*bottom - kXHeightUnits) * (1 + kSizeVariation) + kRiseVariation;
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
  span.rise = static_cast<int>(std::floor(y0)) - kRounding;
  span.fall = static_cast<int>(std::ceil(y1)) + UnscaledPixels(sheet.penh) + kRounding;
  return span;
}

// The line's ink moved across as the alignment asks.
void Aligned(Line* line, const Lines& lines) {
  if (line->empty() || lines.align == Align::kLeft) return;
  const int ends = line->back().x + line->back().ink.reach;
  const int spare = lines.right - ends;
  const int by = lines.align == Align::kRight ? spare : spare / 2;
  for (Placed& w : *line) w.x += by;
}

// Where a line's pages and lines go as they are made.
struct Layout {
  const Lines& lines;
  std::vector<Page> pages{1};
  int used;

  void Add(Line line) {
    if (used >= lines.perpage) {
      pages.emplace_back();
      used = 0;
    }
    Aligned(&line, lines);
    pages.back().push_back(std::move(line));
    ++used;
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
      w.x = line.empty() ? lines.left - w.ink.lead : cursor;
      if (!Fits(w, lines) && !line.empty()) {
        layout->Add(std::move(line));
        line.clear();
        continue;
      }
      if (!Fits(w, lines)) {
        w.last = a + LongestPiece(a, b, measure, lines);
        w.ink = measure(a, w.last);
        w.x = lines.left - w.ink.lead;
      }
      line.push_back(w);
      cursor = w.x + w.ink.advance + lines.space;
      a = w.last;
      if (a < b) {
        layout->Add(std::move(line));
        line.clear();
      }
    }
  }
  layout->Add(std::move(line));
}

int PageWidth() { return UnscaledPixels(drawnw); }
int PageHeight() { return UnscaledPixels(drawnh); }
// The pen puts the default strip where it stands on a screen of another shape; the page is the
// whole screen, so it is laid out from the screen's corner, that far up and to the left.
int PageLeft() { return -UnscaledPixels(StripLeft()); }
int PageTop() { return -UnscaledPixels(StripTop()); }

// A stroke, curve by curve, each with the fewest stamps that keep it joined.
void DrawStroke(const Lettering& hand, const std::vector<PixelPoint>& points) {
  for (const Cubic& c : StrokeCurves(points)) {
    Moveto(c.p[0], c.p[1]);
    Curveto(c.p + 2, StampsFor(PolygonLength(c), 0, hand.step));
  }
}

// The pen lifted and carried: a curve's time, its stamps off the page in proportion to the way.
void Travel(Sheet* sheet, PixelPoint to) {
  const double way = std::hypot(to.x - sheet->pen.x, to.y - sheet->pen.y);
  sheet->pen = to;
  if (way <= kNoLift * sheet->hand.penwidth) return;
  Moveto(kOffPage, kOffPage);
  const int still[6] = {kOffPage, kOffPage, kOffPage, kOffPage, kOffPage, kOffPage};
  Curveto(still, StampsFor(way, 0, sheet->hand.step * kLiftedFaster));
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
  sheet->line = 0;
}

std::vector<Page> Laid(Sheet* sheet, int firstline) {
  Lines lines = sheet->lines;
  lines.firstline = firstline;
  const Sheet& s = *sheet;
  return LayOut(
      s.hand.text, [&s](std::size_t a, std::size_t b) { return Measured(s, a, b); }, lines);
}

int FrameTop(const Sheet& sheet, int line) { return sheet.top + line * sheet.pitch + sheet.ascent; }

}  // namespace

std::vector<Page> LayOut(const std::u32string& text, const Measure& measure, const Lines& lines) {
  Layout layout{lines, std::vector<Page>(1), lines.firstline};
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
  const int margin = std::min(PageWidth(), PageHeight()) / kMarginShare;
  const double scale = static_cast<double>(style.size) / kXHeightUnits;
  double top = 0, bottom = 0;
  FontRows(glyphs, style.vary, &top, &bottom);
  sheet.ascent = static_cast<int>(std::ceil(-top * scale));
  sheet.lineheight =
      sheet.ascent + static_cast<int>(std::ceil(bottom * scale)) + UnscaledPixels(penh) + 1;
  sheet.pitch = sheet.lineheight + kLineGap + UnscaledPixels(penh);
  sheet.top = PageTop() + margin;
  sheet.lines.left = PageLeft() + margin;
  sheet.lines.right = PageLeft() + PageWidth() - margin;
  sheet.lines.align = align;
  const int room = PageHeight() - 2 * margin - sheet.lineheight;
  sheet.lines.perpage = std::max(1, room / sheet.pitch + 1);
  const Glyph space = GlyphFor(U' ', glyphs);
  sheet.lines.space = static_cast<int>(std::lround((space.right - space.left) * scale));
  return sheet;
}

void TakeText(Sheet* sheet, const std::string& text) {
  sheet->hand = NewLinedLettering(text, *sheet->font, sheet->penw, sheet->penh, sheet->style);
  VaryLetters(&sheet->hand);
}

void WritePage(Sheet* sheet, bool goingon) {
  if (!goingon && sheet->line > 0) Turn(sheet);
  const std::vector<Page> pages = Laid(sheet, sheet->line);
  for (std::size_t p = 0; p < pages.size(); ++p) {
    if (p > 0) Turn(sheet);
    for (const Line& line : pages[p]) {
      for (const Placed& w : line) WriteWord(sheet, w, FrameTop(*sheet, sheet->line));
      ++sheet->line;
    }
  }
}

bool PageInk(Sheet* sheet, int* x0, int* y0, int* x1, int* y1) {
  *x0 = *y0 = INT_MAX;
  *x1 = *y1 = INT_MIN;
  for (const Page& page : Laid(sheet, 0)) {
    int n = 0;
    for (const Line& line : page) {
      const int top = FrameTop(*sheet, n++);
      for (const Placed& w : line) {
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
