// Writing the user's own words: each word's letters become one joined-up line of smooth cubic
// curves for the pen, and each curve gets as many stamps as keep the writing near one spot on
// the screen while the finished words travel left, like a ticker tape, with the stamps joined.
#pragma once

#include <allegro.h>

#include <random>
#include <string>
#include <vector>

#include "colour.h"
#include "font.h"
#include "inkpen.h"
#include "stroke.h"

// Stamps a text curve may have: at least one scroll's worth, at most what the stroke's sample
// buffers hold, and always whole scrolls' worth, so the strip scrolls at the same stamps of the
// word as in the script.
constexpr int kFewestStamps = kStampsPerScroll;
constexpr int kMostStamps = kSampleRoom;
static_assert(kMostStamps % kStampsPerScroll == 0, "the most stamps are whole scrolls' worth");
// The widest gap between stamps, in pixels: the script's own longest curve spaces its samples
// about this far, and the 18-pixel ball still draws an unbroken line. A hand steps shorter in
// proportion to its size, with a pen in proportion too.
constexpr double kWidestStep = 8;
// The largest hand: 14 pixels a font unit, lower-case letters 126 pixels tall.
constexpr double kPixelsPerUnit = 14;
constexpr int kXHeightUnits = 9;  // font units from the top of an 'x' down to the baseline

// A line break in a text laid out in lines.
constexpr char32_t kLineBreak = U'\n';

// The size of the hand, as the height of an 'x' in pixels: small enough by default for a line of
// words to be read on the screen at once, up to the largest hand.
constexpr int kSmallestSize = 24;
constexpr int kDefaultSize = 36;
constexpr int kLargestSize = 126;

// How far a varied letter may stray from the font's: its size and slant as shares, its
// baseline in font units.
constexpr double kSizeVariation = 0.04;
constexpr double kSlantVariation = 0.05;
constexpr double kRiseVariation = 0.3;

struct HandStyle {
  int size = kDefaultSize;  // pixels, kSmallestSize to kLargestSize
  bool vary = false;        // every letter a little different, as a person writes
  unsigned seed = 0;        // the variation's seed: the same seed varies the same way
};

struct PixelPoint {
  double x, y;
  bool handle = false;  // a Bezier handle, as FontPoint's
};

// One cubic Bezier curve as the stroke takes it: x0, y0, x1, y1, x2, y2, x3, y3.
struct Cubic {
  int p[8];
};

// One letter's own way: its size against the font's, its slant (a lean right per unit of
// height) and how far it sits below the baseline, in font units.
struct Variation {
  double size = 1, slant = 0, rise = 0;
};

// How glyphs are put on the strip: pixels a font unit, and where the font's y = 0 lies.
struct Frame {
  double scale = kPixelsPerUnit;
  double top = 0;
};

// The hand that writes one text, pass after pass: the text, its glyphs and their variations for
// the pass under way, the hand's size and pen, and where the next glyph's left edge stands on
// the screen, in pixels. Its caller keeps it from one pass to the next; an empty one has no text.
struct Lettering {
  std::u32string text;
  std::vector<Glyph> glyphline;
  std::vector<Variation> variation;
  Frame frame;
  double step = kWidestStep;
  int penwidth = 0;
  int spacewidth = 0;
  int cursor = 0;
  bool vary = false;
  std::mt19937 random;
};

// About how many stamps a pass of the hand's text takes: the strip moves its width and the gap.
long long PassStamps(const Lettering& hand);

// Whether any character of text has strokes in this font.
bool Inked(const std::string& text, const std::vector<Glyph>& font);

// The curves through a stroke's points. A stroke without handles is smoothed Catmull-Rom style:
// each curve passes through two neighbouring points, leaving each point in the direction from the
// point before to the point after (the ends count as their own neighbours); a stroke of one point
// is a dot, one curve standing still. A stroke with handles is the font's own cubics, two handles
// between two points, and any two points with no handles between them (a join) a curve that
// leaves the one and enters the other in the direction the stroke takes there.
std::vector<Cubic> StrokeCurves(const std::vector<PixelPoint>& points);

// The length of a curve's control polygon, in pixels: never shorter than the curve.
double PolygonLength(const Cubic& c);

// The stamps for a curve of this length that would move the strip wanted / kStampsPerScroll
// pixels: as near
// to wanted as the bounds allow (kFewestStamps, kMostStamps, and no step wider than step).
int StampsFor(double length, long long wanted, double step = kWidestStep);

// The widest step between stamps for a hand of this size, in pixels.
double StepFor(int size);

// The pen's own colour: the ball's blue made pale enough to read on black.
constexpr Colour kPenColour = {140, 180, 255};

// The pen for a hand of this size, drawn at the drawing's scale: a new bitmap, or nullptr if it
// cannot be made; with ink, the same pen as smooth ink there too.
BITMAP* PenFor(int size, Colour colour = kPenColour, InkPen* ink = nullptr);

// Where the pen goes down for one word, in order, as it would write the word at this size with
// its left edge at x = 0 and the font's y = 0 at y = 0: the joined-up line, then each stroke
// made once the word is written (dots, crosses, accents).
std::vector<std::vector<PixelPoint>> WordStrokes(const std::string& word,
                                                 const std::vector<Glyph>& font, int size);

// The strokes of the hand's glyphs first to last - 1, each letter with its variation, in the
// order the pen makes them: the first glyph's left edge at left, the font's y = 0 at top.
std::vector<std::vector<PixelPoint>> PartStrokes(const Lettering& hand, std::size_t first,
                                                 std::size_t last, double left, double top);

// The hand for a text laid out line by line, as a page is: each line of the text as the hand
// writes it, the line breaks kept between them as characters of their own (a space's glyph).
Lettering NewLinedLettering(const std::string& text, const std::vector<Glyph>& glyphs, int penw,
                            int penh, const HandStyle& style);

// Gives each glyph with ink a variation of its own for the pass about to be written, when the hand
// varies; plain glyphs otherwise.
void VaryLetters(Lettering* hand);

// The hand for writing text, in this font, with a pen of penw x penh pixels as drawn, in this
// style; its first pass begins with the first glyph at the writing spot. The text must have passed
// TextProblem.
Lettering NewLettering(const std::string& text, const std::vector<Glyph>& font, int penw, int penh,
                       const HandStyle& style = HandStyle());

// One pass: the whole text once, then a gap before the next pass begins. After a stop the pen
// walks through the rest without drawing.
void WriteTextPass(Lettering* hand);

// A line of a live feed, written once, as one pass of a text of those words would write it; the
// hand is then the one for that line.
void WriteLineOnce(Lettering* hand, const std::string& line, const std::vector<Glyph>& font,
                   int penw, int penh, const HandStyle& style);

// The pen rests where the hand's last ink is while the strip moves on stamps / kStampsPerScroll
// pixels; before
// any words, and once that ink has left the strip, it rests off the strip, where nothing shows.
void RestAWhile(const Lettering& hand, int stamps);
