// The stroke: samples each curve, stamps the ball at every sample straight onto the screen and
// scrolls the screen one pixel left every second stamp, spreading the stamps over the curve's
// time when paced. Before each curve it takes the user's requests: a press saves the screen and
// stops, Escape only stops.
#include "stroke.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "geometry.h"
#include "main3.h"
#include "mode.h"
#include "pacing.h"
#include "requests.h"
#include "scale.h"
#include "stopping.h"

int t = 0;
int held = 0;
int paper = kBlack;
BITMAP* ball = nullptr;
long long stripmoves = 0;

namespace {

bool SomethingAsked() {
  PollRequests();
  return stopsignal || requests.quitasked || PressSeen();
}

// Requests are looked at only here, once per curve; the flag goes up before the screenshot so
// that nothing can draw after the moment the user chose. A press that came and went since the
// last curve counts as one held until now. A stop signal, Escape and the close button stop the
// same way, without the press's hook.
bool Stopped() {
  if (escape) return true;
  AwaitCurveTime(mode.pace, SomethingAsked);
  if (!SomethingAsked()) return false;
  escape = true;
  if (!stopsignal && PressSeen() && mode.pressstart) mode.pressstart(mode.context);
  return true;
}

// Painting the right column before the move leaves columns 1022 and 1023 both paper. At another
// scale the strip moves the whole pixels its moves have added up to, none for some when k is
// below 1, and the columns it is fed from are painted alike.
void ScrollStrip() {
  const int pixels = static_cast<int>(StripMoved(stripmoves + 1) - StripMoved(stripmoves));
  ++stripmoves;
  if (pixels == 0) return;
  rectfill(screen, drawing.w - pixels, 0, drawing.w - 1, drawing.h - 1, paper);
  if (mode.scroll) {
    mode.scroll(mode.context, pixels);
  } else {
    blit(screen, screen, pixels, 0, 0, 0, drawing.w - pixels, drawing.h);
  }
}

// How far left the strip has moved since the word began, which is where its t stamps have left
// it: the stamp is pulled left as far, so that the word keeps its shape on the moving strip.
// Smooth ink counts the move just made before the stamp too, so that every stamp lands on its
// curve on the strip rather than every second one a move to the right, which zigzags the line.
int WordMoved() {
  const int moved = mode.ink ? (t + 1) / kStampsPerScroll - held : Moved();
  return static_cast<int>(StripMoved(stripmoves) - StripMoved(stripmoves - moved));
}

// A smooth stamp with its top-left corner at (x, y).
void Ink(double x, double y) {
  int touched[4];
  StampInk(screen, *mode.ink, x, y, touched);
  if (mode.inked && touched[2] > 0 && touched[3] > 0)
    mode.inked(mode.context, touched[0], touched[1], touched[2], touched[3]);
}

struct CurvePoint {
  double x = 0, y = 0;
};

// The point of the curve at parameter u, 0 to 1.
CurvePoint On(const int p[8], double u) {
  const double v = 1 - u;
  const double w[4] = {v * v * v, 3 * v * v * u, 3 * v * u * u, u * u * u};
  return {w[0] * p[0] + w[1] * p[2] + w[2] * p[4] + w[3] * p[6],
          w[0] * p[1] + w[1] * p[3] + w[2] * p[5] + w[3] * p[7]};
}

// Smooth ink stamps sample i where the curve truly is, its samples being evenly spaced in the
// curve's parameter, and first fills the way from the sample before (last, where it stood) along
// the curve, with stamps no further apart than keeps the outline from rippling; they take no
// time of their own. Every stamp lands on its curve on the strip, so the ones between lie on it
// too.
void InkAlong(const int points[8], int i, int samples, CurvePoint* last) {
  const double step = samples > 1 ? 1.0 / (samples - 1) : 0;
  const double moved = WordMoved();
  const CurvePoint here = On(points, i * step);
  if (i > 0) {
    const int gaps = static_cast<int>(
        std::ceil(std::hypot(here.x - last->x, here.y - last->y) / InkSpacing(*mode.ink)));
    for (int j = 1; j < gaps; ++j) {
      const CurvePoint between = On(points, (i - 1 + static_cast<double>(j) / gaps) * step);
      Ink(between.x - moved, between.y);
    }
  }
  Ink(here.x - moved, here.y);
  *last = here;
}

// The pen is seen moving: each stamp waits for its share of the curve's time. A request cuts
// the wait short and the rest of the curve is drawn at once, so that it is taken at the next
// curve's start as before, however slow the pace.
bool Spread(int next, int samples) {
  if (mode.stampdrawn) mode.stampdrawn(mode.context);
  return AwaitStampTime(*mode.pace, next, samples, SomethingAsked);
}

// Whether the strip stands still at the move-th of a curve's moves, hold of them left out as
// evenly as whole moves allow.
bool Holds(int move, int moves, int hold) {
  return hold > 0 && (move + 1) * hold / moves > move * hold / moves;
}

}  // namespace

// Each stamp is pulled left by as far as the strip has moved since the word began, so the word
// keeps its shape on the moving strip: a pixel every second stamp at the default scale, less the
// moves held. A large pen makes a curve slow, so a stop signal is also answered between stamps;
// the rest of the pass then draws nothing.
void Bezier(const int points[8], int samples, int hold) {
  if (Stopped()) return;
  samples = std::clamp(samples, 1, kSampleRoom);
  const int moves = samples / kStampsPerScroll;
  hold = mode.still ? moves : std::clamp(hold, 0, moves);
  if (mode.curvestart) mode.curvestart(mode.context, points, samples);
  int sx[kSampleRoom];
  int sy[kSampleRoom];
  calc_spline(points, samples, sx, sy);
  bool spread = Paced(mode.pace);
  CurvePoint inked;
  for (int i = 0; i < samples && !stopsignal; ++i) {
    if (i % kStampsPerScroll == kStampsPerScroll - 1) {
      if (Holds(i / kStampsPerScroll, moves, hold)) {
        ++held;
      } else {
        ScrollStrip();
      }
    }
    if (mode.ink) {
      InkAlong(points, i, samples, &inked);
    } else {
      draw_sprite(screen, ball, sx[i] - WordMoved(), sy[i]);
    }
    ++t;
    if (mode.stampmade) mode.stampmade(mode.context);
    if (spread) spread = Spread(i + 1, samples);
  }
}

bool Pause(double seconds) {
  if (escape) return false;
  if (seconds <= 0) return true;
  if (mode.rest) {
    mode.rest(mode.context, seconds);
    return !escape;
  }
  if (mode.stampdrawn) mode.stampdrawn(mode.context);
  const auto end = PaceClock::now() + std::chrono::duration_cast<PaceClock::duration>(
                                          std::chrono::duration<double>(seconds));
  return SleepUntil(end, SomethingAsked) && !SomethingAsked();
}
