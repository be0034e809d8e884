// Writing the user's own words in the Hershey script hand on the moving strip, word by word, each
// word one line of the pen as a hand joins it up, with the stamps of each letter chosen so the
// writing keeps its place.
#include "lettering.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ball.h"
#include "bmpcheck.h"
#include "geometry.h"
#include "letters.h"
#include "main3.h"
#include "pen.h"
#include "scale.h"
#include "stroke.h"

namespace {

// Where each glyph's writing should leave the next glyph's left edge, in screen pixels, unless
// the next glyph is too wide to start there: right of the middle, so that the words just written
// stay in view on the left, like the script's.
constexpr int kWritingX = 940;
constexpr int kGapSpaces = 3;  // after the text, before the next pass, in widths of a space
// A word lifts the pen before a letter once it is this many pixels long, and goes on from where
// that letter stands, so that no curve's coordinates, nor the stamp count, grow with the word's
// length.
constexpr int kLongestPart = 8192;
// Pixels left of and above the screen, where not even the largest pen a sprite can be shows.
constexpr int kOffStrip = -(kScreenW + kMaxBmpSide);

// The joins, in font units. A hand joins two strokes, or two letters, that are no further apart
// than a little more than an x is tall (the upstroke of a t reaches the top of its stem); it goes
// straight into a next stroke that begins this near the pen, and back along a stroke it has
// just made when the next one begins this near that ink.
constexpr double kLongestJoin = 10;
// A letter that begins at the top of its bowl (a script's a, c, d, e, g, o, q, u) is reached from
// further, as a hand travels up to it from a letter that ends low or back (the tail of an s): its
// first point this near the x-height, the join this long at most.
constexpr double kBowlTop = 1.5;
constexpr double kLongestBowlJoin = 16;
constexpr double kStraightEntry = 4;
constexpr double kOnInk = 0.5;
constexpr double kJoinHeight = 4;  // the font's lower-case letters leave and enter at this y
// A letter whose first stroke begins further in than this share of its width begins mid-glyph.
constexpr double kMidGlyph = 1.0 / 3;

// The pen and its step for each size: a disc a seventh of the x-height across but never thinner
// than four pixels, solid so that a thin line stays smooth; and stamps at most about a third of
// that apart, so that they run into one line.
constexpr double kPenPerSize = 1.0 / 7;
constexpr int kThinnestPen = 4;  // pixels
constexpr double kStepPerSize = 1.0 / 20;
constexpr double kShortestStep = 2;  // pixels

// A line the pen draws without lifting, with the glyph each point belongs to.
struct Run {
  std::vector<PixelPoint> points;
  std::vector<std::size_t> owner;
};

// How the pen writes one word: its joined-up lines, and the strokes it makes afterwards.
struct WordPlan {
  std::vector<Run> runs;
  std::vector<Run> delayed;
};

// The Greek letters from Ά to ώ, among which the ano teleia is a stop, and the Cyrillic block.
constexpr char32_t kFirstGreek = 0x386, kLastGreek = 0x3CE, kAnoTeleia = 0x387;
constexpr char32_t kFirstCyrillic = 0x400, kLastCyrillic = 0x4FF;

bool IsLetter(char32_t c) {
  if (c < 0x80) return (c | 0x20) >= 'a' && (c | 0x20) <= 'z';
  if (c >= kFirstGreek && c <= kLastGreek) return c != kAnoTeleia;
  if (c >= kFirstCyrillic && c <= kLastCyrillic) return true;
  return c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7;
}

double Distance(PixelPoint a, PixelPoint b) { return std::hypot(a.x - b.x, a.y - b.y); }

double Distance(FontPoint a, FontPoint b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The strokes a writer makes once the word is written: a letter's dots, a last stroke that
// leaves the pen far from where the stroke before left it ready for the next letter (the cross
// of a t, the second stroke of an x), and every mark.
std::vector<bool> Delayed(const Glyph& g, bool letter) {
  const std::size_t n = g.strokes.size();
  std::vector<bool> delayed(n, false);
  if (!letter || n < 2) return delayed;
  for (std::size_t k = 0; k < n; ++k) delayed[k] = IsDot(g.strokes[k]);
  const FontPoint exit = {g.right, static_cast<int>(kJoinHeight)};
  const auto& before = g.strokes[n - 2];
  if (Distance(before.back(), exit) <= kStraightEntry &&
      Distance(g.strokes[n - 1].back(), exit) > kStraightEntry)
    delayed[n - 1] = true;
  return delayed;
}

PixelPoint Place(FontPoint p, const Glyph& g, double edge, const Variation& v, const Frame& f) {
  const double x = (p.x - g.left + v.slant * (kFontBaseline - p.y)) * v.size;
  const double y = kFontBaseline + (p.y - kFontBaseline) * v.size + v.rise;
  return {edge + x * f.scale, f.top + y * f.scale, p.handle};
}

// A point the pen passes is left out when it stands on the one before; a handle never is, nor
// the point that ends its cubic.
void Append(Run* run, PixelPoint p, std::size_t owner) {
  if (!run->points.empty() && !p.handle && !run->points.back().handle &&
      Distance(run->points.back(), p) < 0.5)
    return;
  run->points.push_back(p);
  run->owner.push_back(owner);
}

PixelPoint Between(PixelPoint a, PixelPoint b, double t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

PixelPoint OnCubic(const PixelPoint p[4], double t) {
  const PixelPoint a = Between(p[0], p[1], t), b = Between(p[1], p[2], t);
  const PixelPoint c = Between(p[2], p[3], t);
  return Between(Between(a, b, t), Between(b, c, t), t);
}

// Where the cubic p[0..3] passes nearest to q, as its parameter: the best of a coarse sweep,
// then of finer ones around it.
double NearestOnCubic(const PixelPoint p[4], PixelPoint q) {
  constexpr int kSweep = 64;
  double best = 0, nearest = Distance(p[0], q);
  for (double step = 1.0 / kSweep, from = 0, to = 1; step > 1e-5; step /= kSweep) {
    for (double t = from; t <= to + step / 2; t += step)
      if (const double d = Distance(OnCubic(p, t), q); d < nearest) best = t, nearest = d;
    from = std::max(0.0, best - step), to = std::min(1.0, best + step);
  }
  return best;
}

double FromSegment(PixelPoint a, PixelPoint b, PixelPoint p) {
  const double dx = b.x - a.x, dy = b.y - a.y, span = dx * dx + dy * dy;
  const double along =
      span > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / span, 0.0, 1.0) : 0;
  return Distance(p, {a.x + along * dx, a.y + along * dy});
}

// Where p lies on the stroke's ink: the index of the point that ends the line or cubic it lies
// on, or -1; on a cubic, *along is where on it.
std::ptrdiff_t InkUnder(const std::vector<PixelPoint>& stroke, PixelPoint p, double near,
                        double* along) {
  for (std::size_t k = 0; k + 1 < stroke.size();) {
    const bool cubic = stroke[k + 1].handle && k + 3 < stroke.size();
    const std::size_t end = cubic ? k + 3 : k + 1;
    if (cubic) *along = NearestOnCubic(&stroke[k], p);
    const double off =
        cubic ? Distance(OnCubic(&stroke[k], *along), p) : FromSegment(stroke[k], stroke[end], p);
    if (off <= near) return static_cast<std::ptrdiff_t>(end);
    k = end;
  }
  return -1;
}

// The pen, at the end p[3] of the cubic p[0..3], goes back along it to t: the part of the cubic
// beyond t, split off as de Casteljau does, drawn backwards. Going to the cubic's end and on to
// the point at t from there would draw a loop.
void BackAlongCubic(Run* run, const PixelPoint p[4], double t, std::size_t owner) {
  const PixelPoint late = Between(p[2], p[3], t);
  const PixelPoint middle = Between(Between(p[1], p[2], t), late, t);
  Append(run, {late.x, late.y, true}, owner);
  Append(run, {middle.x, middle.y, true}, owner);
}

// Carries the run on into the next stroke of the same letter, back along the stroke just made
// when the next begins on it (to where on the cubic it begins, handles and all), and says
// whether the pen could stay down. A print hand goes on only over its own ink: a line drawn to a
// stroke apart would cross the letter, as between the bars of Ξ.
bool JoinWithin(Run* run, const std::vector<PixelPoint>& made, std::vector<PixelPoint>* next,
                std::size_t owner, double scale, bool joins) {
  const PixelPoint pen = run->points.back();
  double along = 1;
  if (const std::ptrdiff_t on = InkUnder(made, next->front(), kOnInk * scale, &along); on >= 0) {
    const auto back = static_cast<std::size_t>(on);
    for (std::size_t k = made.size() - 1; k > back;) Append(run, made[--k], owner);
    if (made[back - 1].handle) BackAlongCubic(run, &made[back - 3], along, owner);
  } else if (Distance(next->back(), pen) <= kOnInk * scale) {
    std::reverse(next->begin(), next->end());  // drawn from the end the pen stands on
  } else if (Distance(next->front(), pen) > (joins ? kLongestJoin : kOnInk) * scale) {
    return false;
  }
  for (PixelPoint p : *next) Append(run, p, owner);
  return true;
}

// Carries the run on from one letter into the next one's first stroke. A letter that begins
// mid-glyph gets the upstroke a hand gives it: over its own ink to where it begins.
bool JoinLetters(Run* run, const std::vector<PixelPoint>& first, const Glyph& g, FontPoint start,
                 std::size_t owner, double scale) {
  const PixelPoint pen = run->points.back();
  const double straight = Distance(pen, first.front());
  std::size_t entry = 0;
  if (straight > kStraightEntry * scale && start.x - g.left > kMidGlyph * (g.right - g.left)) {
    for (std::size_t k = 1; k < first.size(); ++k)
      if (!first[k].handle && Distance(pen, first[k]) < Distance(pen, first[entry])) entry = k;
  }
  const double longest = std::fabs(start.y) <= kBowlTop ? kLongestBowlJoin : kLongestJoin;
  if (Distance(pen, first[entry]) > longest * scale) return false;
  for (std::size_t k = entry; k > 0; --k) Append(run, first[k], owner);
  for (PixelPoint p : first) Append(run, p, owner);
  return true;
}

// The plan for the glyphs first to last - 1 of the line, the first with its left edge at x:
// letters joined into one line wherever a hand would join them, other glyphs a stroke at a time.
WordPlan PlanWord(const std::vector<Glyph>& glyphs, const std::u32string& chars,
                  const std::vector<Variation>& variation, std::size_t first, std::size_t last,
                  double x, const Frame& frame) {
  WordPlan plan;
  bool joinable = false;  // the pen stands at the end of a letter
  for (std::size_t i = first; i < last; ++i) {
    const Glyph& g = glyphs[i];
    const bool letter = IsLetter(chars[i]);
    const std::vector<bool> delayed = Delayed(g, letter);
    std::vector<PixelPoint> made;
    for (std::size_t k = 0; k < g.strokes.size(); ++k) {
      std::vector<PixelPoint> stroke;
      for (FontPoint p : g.strokes[k]) stroke.push_back(Place(p, g, x, variation[i], frame));
      if (delayed[k]) {
        plan.delayed.emplace_back();
        for (PixelPoint p : stroke) Append(&plan.delayed.back(), p, i);
        continue;
      }
      const bool joined =
          letter && !plan.runs.empty() &&
          (made.empty()
               ? joinable && g.joins &&
                     JoinLetters(&plan.runs.back(), stroke, g, g.strokes[k][0], i, frame.scale)
               : JoinWithin(&plan.runs.back(), made, &stroke, i, frame.scale, g.joins));
      if (!joined) {
        plan.runs.emplace_back();
        for (PixelPoint p : stroke) Append(&plan.runs.back(), p, i);
      }
      made = stroke;
    }
    for (const auto& mark : g.marks) {
      plan.delayed.emplace_back();
      for (FontPoint p : mark) Append(&plan.delayed.back(), Place(p, g, x, variation[i], frame), i);
    }
    joinable = letter && !made.empty();
    x += std::lround((g.right - g.left) * variation[i].size * frame.scale);
  }
  return plan;
}

// The stamps that move the strip this many pixels.
long long StampsToMove(long long pixels) { return kStampsPerScroll * pixels; }

int Width(const Lettering& hand, std::size_t i) {
  const Glyph& g = hand.glyphline[i];
  return static_cast<int>(
      std::lround((g.right - g.left) * hand.variation[i].size * hand.frame.scale));
}

// The blank strip after the glyph at i before the next one with ink: the spaces that follow it,
// and at the end of the text the gap and the spaces the text begins with.
int BlankAfter(const Lettering& hand, std::size_t i) {
  int blank = 0;
  std::size_t j = i + 1;
  for (; j < hand.text.size() && hand.glyphline[j].strokes.empty(); ++j) blank += Width(hand, j);
  if (j < hand.text.size()) return blank;
  blank += kGapSpaces * hand.spacewidth;
  for (j = 0; j < hand.text.size() && hand.glyphline[j].strokes.empty(); ++j)
    blank += Width(hand, j);
  return blank;
}

// The stamp count, and the scrolls held back, start again: pen coordinates are screen
// coordinates again.
void StartCount() {
  t = 0;
  held = 0;
}

// The pen rests on its last point, where the ink already is, while the strip moves on: the
// stamps pile up unseen. Once that ink has left the strip the pen rests off it, where nothing
// shows, counting its stamps afresh, so that neither its coordinates nor the count grow however
// long it rests.
void Rest(const Lettering& hand, long long stamps) {
  while (!escape && stamps >= kFewestStamps) {
    if (x - Moved() < kOffStrip) {
      Moveto(kOffStrip, kOffStrip);
      StartCount();
    }
    const int still[6] = {x, y, x, y, x, y};
    const int n = StampsFor(0, stamps, hand.step);
    Curveto(still, n);
    stamps -= n;
  }
}

// How far right of its left edge a glyph's ink reaches, pen included.
int Reach(const Lettering& hand, std::size_t i) {
  const Glyph& g = hand.glyphline[i];
  int reach = 0;
  for (const auto& stroke : g.strokes)
    for (FontPoint p : stroke)
      reach = std::max(reach, static_cast<int>(std::lround((p.x - g.left) * hand.frame.scale *
                                                           hand.variation[i].size)));
  return reach + hand.penwidth;
}

// Where the left edge of the glyph at i should stand, or of the next one with ink after it: the
// writing spot, or further left when that glyph would otherwise begin with ink past the right edge.
int Spot(const Lettering& hand, std::size_t i) {
  std::size_t next = i % hand.text.size();
  while (hand.glyphline[next].strokes.empty()) next = (next + 1) % hand.text.size();
  return std::min(kWritingX, kScreenW - Reach(hand, next));
}

// Where the glyph at i should leave the next glyph's left edge.
int Target(const Lettering& hand, std::size_t i) { return Spot(hand, i + 1); }

// A stroke made with the fewest stamps, where the pen happens to be on the strip.
void DrawStroke(const Lettering& hand, const std::vector<PixelPoint>& points) {
  for (const Cubic& c : StrokeCurves(points)) {
    Moveto(c.p[0], c.p[1]);
    Curveto(c.p + 2, StampsFor(PolygonLength(c), 0, hand.step));
  }
}

// The stamps of a stroke made with the fewest.
long long StrokeStamps(const Lettering& hand, const std::vector<PixelPoint>& points) {
  long long stamps = 0;
  for (const Cubic& c : StrokeCurves(points)) stamps += StampsFor(PolygonLength(c), 0, hand.step);
  return stamps;
}

// The delayed strokes that would leave the screen on the left before the strip has taken ahead
// more stamps, or while they are made, made now, in order, and taken from the plan; the stamps
// they take move the strip too, and may bring more of them to leave. All of them when ahead is
// past every one.
void MakeDelayed(const Lettering& hand, std::vector<Run>* delayed, long long ahead) {
  auto leaving = [&hand, ahead](const Run& r) {
    const double moved =
        Moved() + (ahead + StrokeStamps(hand, r.points)) / double{kStampsPerScroll};
    for (PixelPoint p : r.points)
      if (p.x - moved < 0) return true;
    return false;
  };
  for (auto r = std::find_if(delayed->begin(), delayed->end(), leaving); r != delayed->end();
       r = std::find_if(delayed->begin(), delayed->end(), leaving)) {
    DrawStroke(hand, r->points);
    delayed->erase(r);
  }
}

// Stamps ahead past every delayed stroke: MakeDelayed then makes them all.
constexpr long long kAllOfThem = std::numeric_limits<long long>::max() / 4;

// The glyph each curve of a run ends in, whose stamps it shares.
std::vector<std::size_t> CurveOwners(const Run& run) {
  std::vector<std::size_t> owners;
  for (std::size_t k = 1; k < run.points.size(); ++k)
    if (!run.points[k].handle) owners.push_back(run.owner[k]);
  if (owners.empty()) owners.push_back(run.owner[0]);  // a dot's one curve
  return owners;
}

// The left edges of the glyphs first to last - 1 on the strip as the word begins at the cursor,
// and the right edge of the last.
std::vector<int> Edges(const Lettering& hand, std::size_t first, std::size_t last) {
  std::vector<int> edge(last - first + 1, hand.cursor);
  for (std::size_t i = first; i < last; ++i) edge[i - first + 1] = edge[i - first] + Width(hand, i);
  return edge;
}

// How far the strip is due to have moved by the end of each glyph first to last - 1, from the
// word's start, in stamps' worth (two a pixel): enough to bring the next glyph's left edge to the
// writing spot.
std::vector<long long> Dues(const Lettering& hand, std::size_t first, std::size_t last,
                            const std::vector<int>& edge) {
  std::vector<long long> due(last - first + 1, 0);
  for (std::size_t i = first; i < last; ++i)
    due[i - first + 1] = StampsToMove(edge[i - first + 1] - Target(hand, i));
  return due;
}

// The word's part ends before the glyph at i, whose left edge is at edge on the strip: the
// strokes delayed from the glyphs before it are made now, and the next part begins at that edge.
std::size_t EndPart(Lettering* hand, std::vector<Run>* delayed, std::size_t i, int edge) {
  delayed->erase(std::remove_if(delayed->begin(), delayed->end(),
                                [i](const Run& r) { return r.owner.empty() || r.owner[0] >= i; }),
                 delayed->end());
  MakeDelayed(*hand, delayed, kAllOfThem);
  hand->cursor = edge - Moved();
  return i;
}

// After the word's last glyph, at i, with its right edge at edge on the strip: the pen rests
// until the blank after it brings the next glyph's left edge to its target, where the cursor
// then stands.
void EndWord(Lettering* hand, std::size_t i, int edge) {
  const int ahead = edge + BlankAfter(*hand, i) - Moved();
  const int target = Target(*hand, i);
  Rest(*hand, StampsToMove(ahead - target));
  hand->cursor = std::min(ahead, target);
}

// A curve of the word that should move the strip owed stamps' worth: it gets that many stamps,
// but never fewer than keep it joined, and the strip moves no further than owed, so that a dense
// letter holds the strip still for some of its stamps instead of falling behind its spot.
void DrawCurve(const Lettering& hand, const Cubic& c, long long owed) {
  const int n = StampsFor(PolygonLength(c), owed, hand.step);
  const int moves = n / kStampsPerScroll;
  Curveto(c.p + 2, n,
          moves - static_cast<int>(std::clamp<long long>(owed / kStampsPerScroll, 0, moves)));
}

// The glyphs first to last - 1, a word or the rest of one, written from the stamp count 0, so
// that pen coordinates are screen coordinates as the word begins; each glyph's curves share the
// strip's movement due for it in proportion to their length. Returns where the writing stopped: at
// last, or at the glyph before which the pen lifted.
std::size_t WritePart(Lettering* hand, std::size_t first, std::size_t last) {
  StartCount();
  const std::vector<int> edge = Edges(*hand, first, last);
  WordPlan plan =
      PlanWord(hand->glyphline, hand->text, hand->variation, first, last, edge[0], hand->frame);
  const std::vector<long long> due = Dues(*hand, first, last, edge);
  std::vector<std::vector<Cubic>> curves;
  std::vector<std::vector<std::size_t>> owners;
  std::vector<double> ink(last - first, 0), done(last - first, 0);
  for (const Run& run : plan.runs) {
    curves.push_back(StrokeCurves(run.points));
    owners.push_back(CurveOwners(run));
    for (std::size_t k = 0; k < curves.back().size(); ++k)
      ink[owners.back()[k] - first] += PolygonLength(curves.back()[k]);
  }
  std::size_t at = first;
  for (std::size_t r = 0; r < plan.runs.size(); ++r) {
    for (std::size_t k = 0; k < curves[r].size(); ++k) {
      const std::size_t g = owners[r][k] - first;
      if (g + first != at) {
        if (edge[g] - edge[0] > kLongestPart)
          return EndPart(hand, &plan.delayed, g + first, edge[g]);
        MakeDelayed(*hand, &plan.delayed, std::max(due[g + 1] - StampsToMove(Moved()), 0LL));
      }
      at = g + first;
      const Cubic& c = curves[r][k];
      done[g] += PolygonLength(c);
      const double share = ink[g] > 0 ? done[g] / ink[g] : 1;
      const long long wanted = due[g] + std::llround((due[g + 1] - due[g]) * share);
      Moveto(c.p[0], c.p[1]);
      DrawCurve(*hand, c, wanted - StampsToMove(Moved()));
    }
  }
  MakeDelayed(*hand, &plan.delayed, kAllOfThem);
  EndWord(hand, last - 1, edge.back());
  return last;
}

// The characters of text as the hand writes them: those it has no glyph for left out, a run of
// spaces (a blank line of a file among them) one space, and none at either end, so that
// neither leaves a wide gap.
std::u32string Written(const std::string& text, const std::vector<Glyph>& glyphs) {
  std::u32string written;
  for (char32_t c : Characters(text))
    if (HasGlyph(c, glyphs) && !(c == U' ' && (written.empty() || written.back() == U' ')))
      written += c;
  if (!written.empty() && written.back() == U' ') written.pop_back();
  return written;
}

Variation Vary(Lettering* hand) {
  if (!hand->vary) return {};
  auto within = [](double most) { return std::uniform_real_distribution<double>(-most, most); };
  Variation v;
  v.size = 1 + within(kSizeVariation)(hand->random);
  v.slant = within(kSlantVariation)(hand->random);
  v.rise = within(kRiseVariation)(hand->random);
  return v;
}

// The glyphs that write chars, each brought closer to the next by the font's kerning of the pair.
std::vector<Glyph> GlyphLine(const std::u32string& chars, const std::vector<Glyph>& glyphs) {
  std::vector<Glyph> line;
  for (char32_t c : chars) line.push_back(GlyphFor(c, glyphs));
  for (std::size_t i = 0; i + 1 < chars.size(); ++i)
    for (const auto& [next, closer] : line[i].kerns)
      if (next == chars[i + 1]) line[i].right -= closer;
  return line;
}

// Where the pen goes down, in order: the joined-up lines, then the strokes made afterwards.
std::vector<std::vector<PixelPoint>> PenOrder(const WordPlan& plan) {
  std::vector<std::vector<PixelPoint>> strokes;
  for (const Run& r : plan.runs) strokes.push_back(r.points);
  for (const Run& r : plan.delayed) strokes.push_back(r.points);
  return strokes;
}

int Pixel(double v) { return static_cast<int>(std::lround(v)); }

// The direction from a to b, or from c to d where a is b, as a unit step.
PixelPoint Heading(PixelPoint a, PixelPoint b, PixelPoint c, PixelPoint d) {
  double length = Distance(a, b);
  if (length == 0) a = c, b = d, length = Distance(c, d);
  if (length == 0) return {0, 0};
  return {(b.x - a.x) / length, (b.y - a.y) / length};
}

// The curves of a stroke with handles, as StrokeCurves tells.
std::vector<Cubic> OwnCurves(const std::vector<PixelPoint>& points) {
  std::vector<Cubic> curves;
  std::size_t from = 0;
  for (std::size_t to = 1; to < points.size(); ++to) {
    if (points[to].handle) continue;
    const PixelPoint a = points[from], d = points[to];
    PixelPoint b, c;
    if (to - from == 3) {
      b = points[from + 1], c = points[from + 2];
    } else {  // a join: a third of the way out along the stroke's heading at each end
      const double third = Distance(a, d) / 3;
      const PixelPoint out = Heading(from > 0 ? points[from - 1] : a, a, a, d);
      const PixelPoint in = Heading(d, to + 1 < points.size() ? points[to + 1] : d, a, d);
      b = {a.x + out.x * third, a.y + out.y * third};
      c = {d.x - in.x * third, d.y - in.y * third};
    }
    curves.push_back({{Pixel(a.x), Pixel(a.y), Pixel(b.x), Pixel(b.y), Pixel(c.x), Pixel(c.y),
                       Pixel(d.x), Pixel(d.y)}});
    from = to;
  }
  return curves;
}

}  // namespace

long long PassStamps(const Lettering& hand) {
  long long pixels = static_cast<long long>(kGapSpaces) * hand.spacewidth;
  for (std::size_t i = 0; i < hand.glyphline.size(); ++i) pixels += Width(hand, i);
  return StampsToMove(pixels);
}

bool Inked(const std::string& words, const std::vector<Glyph>& glyphs) {
  for (char32_t c : Written(words, glyphs))
    if (!GlyphFor(c, glyphs).strokes.empty()) return true;
  return false;
}

std::vector<Cubic> StrokeCurves(const std::vector<PixelPoint>& points) {
  if (std::any_of(points.begin(), points.end(), [](PixelPoint p) { return p.handle; }))
    return OwnCurves(points);
  const std::size_t n = points.size();
  auto at = [&points, n](std::ptrdiff_t i) {
    return points[static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(i, 0, n - 1))];
  };
  auto pixel = [](double v) { return static_cast<int>(std::lround(v)); };
  std::vector<Cubic> curves;
  for (std::ptrdiff_t i = 0; i + 1 < static_cast<std::ptrdiff_t>(std::max<std::size_t>(n, 2));
       ++i) {
    const PixelPoint a = at(i - 1), b = at(i), c = at(i + 1), d = at(i + 2);
    curves.push_back(
        {{pixel(b.x), pixel(b.y), pixel(b.x + (c.x - a.x) / 6), pixel(b.y + (c.y - a.y) / 6),
          pixel(c.x - (d.x - b.x) / 6), pixel(c.y - (d.y - b.y) / 6), pixel(c.x), pixel(c.y)}});
  }
  return curves;
}

double PolygonLength(const Cubic& c) {
  double length = 0;
  for (int k = 0; k < 6; k += 2) length += std::hypot(c.p[k + 2] - c.p[k], c.p[k + 3] - c.p[k + 1]);
  return length;
}

int StampsFor(double length, long long wanted, double step) {
  const long long fewest =
      std::max<long long>(kFewestStamps, static_cast<long long>(std::ceil(length / step)) + 1);
  const long long n =
      std::clamp<long long>(wanted, std::min<long long>(fewest, kMostStamps), kMostStamps);
  return static_cast<int>(n + (kStampsPerScroll - n % kStampsPerScroll) % kStampsPerScroll);
}

double StepFor(int size) { return std::clamp(size * kStepPerSize, kShortestStep, kWidestStep); }

BITMAP* PenFor(int size, Colour colour, InkPen* ink) {
  const int across = std::max(
      1, ScaledPixels(std::max(kThinnestPen, static_cast<int>(std::lround(size * kPenPerSize)))));
  if (ink) *ink = InkBall(across, colour, false);
  BITMAP* pen = create_bitmap(across, across);
  if (!pen) return nullptr;
  clear_to_color(pen, bitmap_mask_color(pen));
  const int middle = across / 2;
  circlefill(pen, middle, middle, (across - 1) / 2, makecol(colour.r, colour.g, colour.b));
  return pen;
}

std::vector<std::vector<PixelPoint>> WordStrokes(const std::string& word,
                                                 const std::vector<Glyph>& glyphs, int size) {
  const std::u32string chars = Written(word, glyphs);
  const std::vector<Glyph> line = GlyphLine(chars, glyphs);
  const std::vector<Variation> plain(chars.size());
  Frame frame;
  frame.scale = static_cast<double>(size) / kXHeightUnits;
  const WordPlan plan = PlanWord(line, chars, plain, 0, chars.size(), 0, frame);
  return PenOrder(plan);
}

Lettering NewLettering(const std::string& words, const std::vector<Glyph>& glyphs, int penw,
                       int penh, const HandStyle& style) {
  Lettering hand;
  hand.text = Written(words, glyphs);
  hand.glyphline = GlyphLine(hand.text, glyphs);
  hand.variation.assign(hand.text.size(), Variation());
  hand.vary = style.vary;
  hand.random.seed(style.seed);
  hand.frame.scale = static_cast<double>(style.size) / kXHeightUnits;
  hand.step = StepFor(style.size);
  const Glyph space = GlyphFor(' ', glyphs);
  hand.spacewidth = static_cast<int>(std::lround((space.right - space.left) * hand.frame.scale));
  // The words are laid out on the default strip, and drawn k times as large with the pen.
  hand.penwidth = UnscaledPixels(penw);
  double top = 0, bottom = 0;
  for (const Glyph& g : glyphs)
    for (const auto& stroke : g.strokes)
      for (FontPoint p : stroke) top = std::min(top, p.y), bottom = std::max(bottom, p.y);
  // The font's full height, pen included, centred on the screen.
  const double inked = (bottom - top) * hand.frame.scale + UnscaledPixels(penh);
  hand.frame.top = std::round((kScreenH - inked) / 2 - top * hand.frame.scale);
  // A page's empty line has no first glyph to keep on the screen.
  const std::size_t first = hand.text.find_first_not_of(U' ');
  hand.cursor = first == std::u32string::npos ? kWritingX
                                              : std::min(kWritingX, kScreenW - Reach(hand, first));
  return hand;
}

std::vector<std::vector<PixelPoint>> PartStrokes(const Lettering& hand, std::size_t first,
                                                 std::size_t last, double left, double top) {
  Frame frame = hand.frame;
  frame.top = top;
  const WordPlan plan =
      PlanWord(hand.glyphline, hand.text, hand.variation, first, last, left, frame);
  return PenOrder(plan);
}

Lettering NewLinedLettering(const std::string& text, const std::vector<Glyph>& glyphs, int penw,
                            int penh, const HandStyle& style) {
  std::string flat = text;
  std::replace(flat.begin(), flat.end(), '\n', ' ');
  Lettering hand = NewLettering(flat, glyphs, penw, penh, style);
  hand.text.clear();
  for (std::size_t from = 0;;) {
    const std::size_t to = std::min(text.find('\n', from), text.size());
    hand.text += Written(text.substr(from, to - from), glyphs);
    if (to >= text.size()) break;
    hand.text += kLineBreak;
    from = to + 1;
  }
  std::u32string spaced = hand.text;
  std::replace(spaced.begin(), spaced.end(), kLineBreak, U' ');
  hand.glyphline = GlyphLine(spaced, glyphs);
  hand.variation.assign(hand.text.size(), Variation());
  return hand;
}

void VaryLetters(Lettering* hand) {
  for (std::size_t i = 0; i < hand->text.size(); ++i)
    hand->variation[i] = hand->glyphline[i].strokes.empty() ? Variation() : Vary(hand);
}

void WriteTextPass(Lettering* hand) {
  VaryLetters(hand);
  for (std::size_t i = 0; i < hand->text.size();) {
    std::size_t end = i;
    while (end < hand->text.size() && !hand->glyphline[end].strokes.empty()) ++end;
    for (std::size_t from = i; from < end;) from = WritePart(hand, from, end);
    i = std::max(end, i + 1);
  }
}

void WriteLineOnce(Lettering* hand, const std::string& line, const std::vector<Glyph>& glyphs,
                   int penw, int penh, const HandStyle& style) {
  *hand = NewLettering(line, glyphs, penw, penh, style);
  WriteTextPass(hand);
}

void RestAWhile(const Lettering& hand, int stamps) {
  // t stays a multiple of kStampsPerScroll, so x - Moved() is exactly where the last point's ink
  // has moved to.
  if (hand.text.empty()) {
    Moveto(kOffStrip, kOffStrip);
  } else {
    Moveto(x - Moved(), y);
  }
  StartCount();
  Rest(hand, stamps);
}
