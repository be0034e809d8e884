// Prints figures, not a test: how far the outline of the ink ripples, "beads" along a stroke, in
// a picture of the writing on dark paper, or in the text drawn here at a size, stamped both ways.
// Usage: beads FILE.bmp            (a screenshot, or a frame taken out of a video)
//        beads WxH TEXT            (TEXT written at WxH on a memory screen: sprite, then smooth)
#include <allegro.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "display.h"
#include "font.h"
#include "lettering.h"
#include "main3.h"
#include "mode.h"
#include "scale.h"
#include "stroke.h"
#include "wordpasses.h"

namespace {

constexpr int kHalfWindow = 12;  // rows either side of an edge point its smooth course is fitted on
constexpr double kSteepest = 1.0;  // pixels an edge may move a row and still be followed
constexpr double kInkShare = 0.5;  // the edge is where the brightness is this share of the ink's

struct Edge {
  double at;    // subpixel position along the row
  bool rising;  // paper to ink
};

// Brightness of the pixel, as the brightest of its channels.
int Bright(BITMAP* b, int x, int y) {
  const int c = getpixel(b, x, y), depth = bitmap_color_depth(b);
  return std::max({getr_depth(depth, c), getg_depth(depth, c), getb_depth(depth, c)});
}

// The ink's brightness: that of its brighter pixels, the ninetieth in a hundred.
int InkLevel(BITMAP* b) {
  std::vector<int> inked;
  for (int y = 0; y < b->h; ++y)
    for (int x = 0; x < b->w; ++x)
      if (const int v = Bright(b, x, y); v > 0) inked.push_back(v);
  if (inked.empty()) return 0;
  std::nth_element(inked.begin(), inked.begin() + inked.size() * 9 / 10, inked.end());
  return inked[inked.size() * 9 / 10];
}

// The edges along line i (a row, or a column when across), each where the brightness crosses
// the threshold, interpolated between the two pixels either side.
std::vector<Edge> EdgesOf(BITMAP* b, int i, bool across, double threshold) {
  const int n = across ? b->h : b->w;
  auto at = [b, i, across](int k) { return across ? Bright(b, i, k) : Bright(b, k, i); };
  std::vector<Edge> edges;
  int last = at(0);
  for (int k = 0; k + 1 < n; ++k) {
    const int next = at(k + 1);
    if ((last < threshold) != (next < threshold))
      edges.push_back({k + (threshold - last) / (next - last), next > last});
    last = next;
  }
  return edges;
}

// How far each point of a chain lies from the parabola fitted to the points around it.
void Residuals(const std::vector<double>& chain, std::vector<double>* out) {
  const int n = static_cast<int>(chain.size());
  for (int i = kHalfWindow; i + kHalfWindow < n; ++i) {
    double s[5] = {0, 0, 0, 0, 0}, r[3] = {0, 0, 0};
    for (int d = -kHalfWindow; d <= kHalfWindow; ++d) {
      const double v = chain[i + d];
      double p = 1;
      for (int k = 0; k < 5; ++k, p *= d) s[k] += p;
      r[0] += v, r[1] += v * d, r[2] += v * d * d;
    }
    // The window is symmetric, so the odd sums vanish: the constant term solves a 2x2 system.
    const double det = s[0] * s[4] - s[2] * s[2];
    const double c = (r[0] * s[4] - r[2] * s[2]) / det;
    out->push_back(std::abs(chain[i] - c));
  }
}

// Edges followed from line to line, where they run steeper than kSteepest across the lines; each
// long enough chain adds its residuals.
void Ripple(BITMAP* b, bool across, double threshold, std::vector<double>* out) {
  const int lines = across ? b->w : b->h;
  struct Open {
    std::vector<double> chain;
    bool rising;
  };
  std::vector<Open> open;
  for (int i = 0; i < lines; ++i) {
    std::vector<Edge> edges = EdgesOf(b, i, across, threshold);
    std::vector<bool> taken(edges.size(), false);
    std::vector<Open> still;
    for (Open& o : open) {
      int best = -1;
      double nearest = kSteepest;
      for (std::size_t e = 0; e < edges.size(); ++e) {
        const double d = std::abs(edges[e].at - o.chain.back());
        if (!taken[e] && edges[e].rising == o.rising && d <= nearest)
          nearest = d, best = static_cast<int>(e);
      }
      if (best < 0) {
        Residuals(o.chain, out);
        continue;
      }
      taken[best] = true;
      o.chain.push_back(edges[best].at);
      still.push_back(std::move(o));
    }
    for (std::size_t e = 0; e < edges.size(); ++e)
      if (!taken[e]) still.push_back({{edges[e].at}, edges[e].rising});
    open = std::move(still);
  }
  for (const Open& o : open) Residuals(o.chain, out);
}

// Of the inked pixels, the share that are blends of ink and paper: between a tenth and nine
// tenths of the ink's brightness.
double Blended(BITMAP* b, int ink) {
  long inked = 0, blends = 0;
  for (int y = 0; y < b->h; ++y)
    for (int x = 0; x < b->w; ++x)
      if (const int v = Bright(b, x, y); v > 0) {
        ++inked;
        blends += v > ink / 10 && v < ink * 9 / 10;
      }
  return inked ? 100.0 * blends / inked : 0;
}

void Report(const char* what, BITMAP* b) {
  const int ink = InkLevel(b);
  std::printf("%-28s %.1f%% of the inked pixels are blends of ink and paper\n", what,
              Blended(b, ink));
  std::vector<double> r;
  Ripple(b, false, ink * kInkShare, &r);
  Ripple(b, true, ink * kInkShare, &r);
  if (r.empty()) {
    std::printf("%s: no outline found\n", what);
    return;
  }
  std::sort(r.begin(), r.end());
  double sum = 0;
  for (double v : r) sum += v;
  std::printf(
      "%-28s %8zu edge points: off their smooth course by %.3f px on average, %.3f px at "
      "the 99th percentile, %.2f px at most\n",
      what, r.size(), sum / r.size(), r[r.size() * 99 / 100], r.back());
}

// The text written once at w x h, stamped with the sprite or in smooth ink.
void Drawn(int w, int h, const std::string& text, bool smooth) {
  static std::vector<Glyph> font;
  if (font.empty() && !ReadFont(kFontFile, &font).empty()) return;
  ScaleToFit(w, h);
  BITMAP* made = create_bitmap_ex(32, drawing.w, drawing.h);
  clear_to_color(made, 0);
  BITMAP* was = screen;
  screen = made;
  InkPen ink;
  ball = PenFor(kDefaultSize, kPenColour, &ink);
  WordsRun words;
  words.text = text;
  words.recording = true;
  words.font = &font;
  t = 0, held = 0, stripmoves = 0;
  Mode drawing;
  drawing.ink = smooth ? &ink : nullptr;
  const Pass pass = WordsPass(&words);
  RunIn(drawing, pass);
  Report(smooth ? "smooth ink" : "sprite (draw_sprite)", made);
  destroy_bitmap(ball);
  screen = was;
  destroy_bitmap(made);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: beads FILE.bmp | beads WxH TEXT\n");
    return 2;
  }
  if (!StartMemoryScreen()) return 1;
  if (argc == 3) {
    int w = 0, h = 0;
    if (std::sscanf(argv[1], "%dx%d", &w, &h) != 2 || w < 64 || h < 48) return 2;
    Drawn(w, h, argv[2], false);
    Drawn(w, h, argv[2], true);
    return 0;
  }
  BITMAP* picture = load_bitmap(argv[1], nullptr);
  if (!picture) {
    std::fprintf(stderr, "beads: cannot read %s\n", argv[1]);
    return 1;
  }
  Report(argv[1], picture);
  destroy_bitmap(picture);
  return 0;
}
