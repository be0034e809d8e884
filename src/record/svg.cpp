// The SVG of a pass: each unbroken line of the pen is one path, drawn on as its dash's offset runs
// from 1 to 0 along its length; the keys of that animation fall where its curves begin and end,
// and each curve's pacing is a key spline fitted to how far along it the pen's stamps have gone.
#include "svg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr double kPixelStep = 0.1;    // what the eye sees of a position: a tenth of a pixel
constexpr double kSecondStep = 1e-3;  // and of a moment: a millisecond
constexpr double kStripSlack = 0.3;   // pixels the strip's path may stray from its moves
constexpr double kSame = 1e-6;        // pixels: points this close are one
constexpr int kLengthSteps = 256;     // straight pieces a curve's length is measured by
constexpr int kFitPoints = 48;        // stamps a curve's pacing is fitted to, at most
// The dash is one path length long and its gap two, so that before the line begins the dash
// lies wholly before the path's start, half a length away, and the next wholly past its end.
constexpr const char* kHidden = "1.5";
constexpr const char* kStraight = "0 0 1 1";  // a key spline that paces evenly

// A number in as few characters as show it to the given decimals: no trailing zeros, no
// leading zero before the point.
std::string Num(double v, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, v);
  std::string s = text;
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  if (s == "-0") s = "0";
  if (s.rfind("0.", 0) == 0) s.erase(0, 1);
  if (s.rfind("-0.", 0) == 0) s.erase(1, 1);
  return s;
}

// The decimals that show a share of whole to within step.
int DecimalsFor(double whole, double step) {
  return std::max(1, static_cast<int>(std::ceil(std::log10(std::max(whole / step, 10.0)))));
}

std::string Hex(Colour c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
  return text;
}

// The point of the curve at parameter u.
void At(const double p[8], double u, double* x, double* y) {
  const double a = (1 - u) * (1 - u) * (1 - u), b = 3 * (1 - u) * (1 - u) * u;
  const double c = 3 * (1 - u) * u * u, d = u * u * u;
  *x = a * p[0] + b * p[2] + c * p[4] + d * p[6];
  *y = a * p[1] + b * p[3] + c * p[5] + d * p[7];
}

// The length along the curve up to each of kLengthSteps + 1 even steps of its parameter.
std::vector<double> Lengths(const double p[8]) {
  std::vector<double> along(kLengthSteps + 1, 0);
  double px = p[0], py = p[1];
  for (int i = 1; i <= kLengthSteps; ++i) {
    double x, y;
    At(p, static_cast<double>(i) / kLengthSteps, &x, &y);
    along[i] = along[i - 1] + std::hypot(x - px, y - py);
    px = x;
    py = y;
  }
  return along;
}

double LengthAt(const std::vector<double>& along, double u) {
  const double at = std::clamp(u, 0.0, 1.0) * kLengthSteps;
  const int i = std::min(static_cast<int>(at), kLengthSteps - 1);
  return along[i] + (along[i + 1] - along[i]) * (at - i);
}

// The key spline whose pacing follows the pen along the curve: at a share s of the curve's time
// its stamps have reached the parameter s * samples / (samples - 1), and the ink that length. With
// the spline's time controls at a third and two thirds its pacing is a cubic in s; its two other
// controls are fitted by least squares and kept within the unit square, as SMIL asks.
std::string Pacing(const SvgCurve& c, const std::vector<double>& along) {
  const double length = along.back();
  if (length < kSame || c.samples < 2) return kStraight;
  const int n = std::min(c.samples, kFitPoints);
  double aa = 0, ab = 0, bb = 0, ar = 0, br = 0;
  for (int j = 0; j <= n; ++j) {
    const double s = static_cast<double>(j) / n;
    const double u = s * c.samples / (c.samples - 1);
    const double a = 3 * (1 - s) * (1 - s) * s, b = 3 * (1 - s) * s * s;
    const double r = LengthAt(along, u) / length - s * s * s;
    aa += a * a;
    ab += a * b;
    bb += b * b;
    ar += a * r;
    br += b * r;
  }
  const double det = aa * bb - ab * ab;
  if (std::fabs(det) < 1e-12) return kStraight;
  const double y1 = std::clamp((ar * bb - br * ab) / det, 0.0, 1.0);
  const double y2 = std::clamp((br * aa - ar * ab) / det, 0.0, 1.0);
  return ".33 " + Num(y1, 2) + " .67 " + Num(y2, 2);
}

bool SamePoint(double x0, double y0, double x1, double y1) {
  return std::fabs(x0 - x1) < kSame && std::fabs(y0 - y1) < kSame;
}

bool Still(const SvgCurve& c) {
  for (int i = 2; i < 8; i += 2)
    if (!SamePoint(c.p[0], c.p[1], c.p[i], c.p[i + 1])) return false;
  return true;
}

// How far the strip had moved at that moment, between the moves noted.
double MovedAt(const std::vector<SvgMoment>& strip, double seconds) {
  if (strip.empty()) return 0;
  auto after = std::upper_bound(strip.begin(), strip.end(), seconds,
                                [](double s, const SvgMoment& m) { return s < m.seconds; });
  if (after == strip.begin()) return strip.front().moved;
  if (after == strip.end()) return strip.back().moved;
  const SvgMoment& a = *(after - 1);
  const SvgMoment& b = *after;
  const double span = b.seconds - a.seconds;
  return span <= 0 ? b.moved : a.moved + (b.moved - a.moved) * (seconds - a.seconds) / span;
}

// A curve no part of which is ever seen: wholly above or below the strip, or already past its
// left edge when it is drawn, as the strip only moves on leftward.
bool Unseen(const SvgPass& pass, const SvgCurve& c) {
  double left = c.p[0], top = c.p[1], right = c.p[0], bottom = c.p[1];
  for (int i = 2; i < 8; i += 2) {
    left = std::min(left, c.p[i]);
    right = std::max(right, c.p[i]);
    top = std::min(top, c.p[i + 1]);
    bottom = std::max(bottom, c.p[i + 1]);
  }
  const double r = pass.pen / 2 + 1;
  return bottom + r < 0 || top - r > pass.height || right + r - MovedAt(pass.strip, c.start) < 0;
}

// One unbroken line: curves each beginning where the last ended.
struct Line {
  std::vector<const SvgCurve*> curves;
};

std::vector<Line> Lines(const SvgPass& pass) {
  std::vector<Line> lines;
  for (const SvgCurve& c : pass.curves) {
    if (Unseen(pass, c)) continue;
    const SvgCurve* last = lines.empty() ? nullptr : lines.back().curves.back();
    const bool joined = last && SamePoint(last->p[6], last->p[7], c.p[0], c.p[1]);
    // A pen standing still where the line ends adds no ink.
    if (joined && Still(c)) continue;
    if (!joined) lines.emplace_back();
    lines.back().curves.push_back(&c);
  }
  return lines;
}

// The path of a line, each curve relative to the pen, smooth joins written as such. A line with
// no length is a tenth of a pixel long, so that its dash and round ends still draw the dot.
std::string PathOf(const Line& line, double length) {
  const SvgCurve& first = *line.curves.front();
  std::string d = "M" + Num(first.p[0], 1) + " " + Num(first.p[1], 1);
  if (length < kSame) return d + "h.1";
  const SvgCurve* before = nullptr;
  for (const SvgCurve* c : line.curves) {
    const double x = c->p[0], y = c->p[1];
    const bool smooth =
        before && SamePoint(c->p[2], c->p[3], 2 * x - before->p[4], 2 * y - before->p[5]);
    std::string part = smooth ? "s" : "c";
    for (int i = smooth ? 4 : 2; i < 8; i += 2) {
      for (int k = 0; k < 2; ++k) {
        const std::string n = Num(c->p[i + k] - (k ? y : x), 1);
        if (part.size() > 1 && n[0] != '-') part += ' ';
        part += n;
      }
    }
    d += part;
    before = c;
  }
  return d;
}

// The keys of an animation over the whole loop: the moments, the values, and the pacing of each
// stretch between two keys.
struct Keys {
  std::vector<double> seconds;
  std::vector<std::string> values;
  std::vector<std::string> pacing;
  void Add(double at, const std::string& value, const std::string& pace) {
    if (!seconds.empty()) pacing.push_back(pace);
    seconds.push_back(at);
    values.push_back(value);
  }
};

std::string Joined(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& p : parts) out += (out.empty() ? "" : ";") + p;
  return out;
}

std::string TimesOf(const std::vector<double>& seconds, double loop) {
  const int decimals = DecimalsFor(loop, kSecondStep);
  std::vector<std::string> parts;
  for (double s : seconds) parts.push_back(Num(std::clamp(s / loop, 0.0, 1.0), decimals));
  return Joined(parts);
}

std::string Looping(double loop) {
  return "\" dur=\"" + Num(loop, 3) + "s\" repeatCount=\"indefinite\"/>";
}

// The line drawn on as the pen goes: hidden until its first curve begins, each curve's share of
// its length drawn over that curve's time, standing where the pen stops, whole to the end.
std::string LineElement(const Line& line, double loop) {
  std::vector<std::vector<double>> along;
  double total = 0;
  for (const SvgCurve* c : line.curves) {
    along.push_back(Lengths(c->p));
    total += along.back().back();
  }
  const int decimals = DecimalsFor(total, kPixelStep);
  Keys keys;
  const double begins = line.curves.front()->start;
  if (begins >= kSecondStep / 2) keys.Add(0, kHidden, "");
  keys.Add(begins, "1", kStraight);
  double done = 0;
  for (std::size_t i = 0; i < line.curves.size(); ++i) {
    const SvgCurve& c = *line.curves[i];
    if (c.start > keys.seconds.back() + kSecondStep / 2)
      keys.Add(c.start, keys.values.back(), kStraight);
    done += along[i].back();
    const double left = total < kSame ? 0 : 1 - done / total;
    keys.Add(std::max(c.end, keys.seconds.back()), Num(left, decimals), Pacing(c, along[i]));
  }
  keys.Add(loop, "0", kStraight);
  return "<path pathLength=\"1\" d=\"" + PathOf(line, total) +
         "\"><animate attributeName=\"stroke-dashoffset\" values=\"" + Joined(keys.values) +
         "\" keyTimes=\"" + TimesOf(keys.seconds, loop) + "\" calcMode=\"spline\" keySplines=\"" +
         Joined(keys.pacing) + Looping(loop) + "</path>\n";
}

// The moments of the strip's moves that a straight path between its neighbours misses by more
// than the slack are kept (Ramer, Douglas and Peucker), the rest left to the path between.
void KeepBends(const std::vector<SvgMoment>& m, std::size_t a, std::size_t b,
               std::vector<bool>* kept) {
  if (b <= a + 1) return;
  double worst = 0;
  std::size_t at = a;
  for (std::size_t i = a + 1; i < b; ++i) {
    const double span = m[b].seconds - m[a].seconds;
    const double share = span > 0 ? (m[i].seconds - m[a].seconds) / span : 0;
    const double off = std::fabs(m[a].moved + (m[b].moved - m[a].moved) * share - m[i].moved);
    if (off > worst) worst = off, at = i;
  }
  if (worst <= kStripSlack) return;
  (*kept)[at] = true;
  KeepBends(m, a, at, kept);
  KeepBends(m, at, b, kept);
}

std::string StripElement(const SvgPass& pass, double loop) {
  std::vector<SvgMoment> moves = pass.strip;
  moves.insert(moves.begin(), SvgMoment{0, 0});
  moves.push_back({loop, moves.back().moved});
  if (moves.back().moved == 0) return "";
  std::vector<bool> kept(moves.size(), false);
  kept.front() = kept.back() = true;
  KeepBends(moves, 0, moves.size() - 1, &kept);
  std::vector<double> seconds;
  std::vector<std::string> values;
  for (std::size_t i = 0; i < moves.size(); ++i) {
    if (!kept[i]) continue;
    seconds.push_back(moves[i].seconds);
    values.push_back(Num(-moves[i].moved, 1));
  }
  return "<animateTransform attributeName=\"transform\" type=\"translate\" values=\"" +
         Joined(values) + "\" keyTimes=\"" + TimesOf(seconds, loop) + Looping(loop) + "\n";
}

std::string Size(int w, int h) {
  return "width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) + "\"";
}

// The paper under the strip.
std::string Paper(const SvgPass& pass) {
  if (pass.transparent) return "";
  return "<rect x=\"0\" y=\"0\" " + Size(pass.width, pass.height) + " fill=\"" + Hex(pass.paper) +
         "\"/>\n";
}

}  // namespace

int SvgLines(const SvgPass& pass) { return static_cast<int>(Lines(pass).size()); }

std::string SvgDocument(const SvgPass& pass) {
  const double loop = std::max(pass.end + pass.hold, kSecondStep);
  std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" " + Size(pass.shownw, pass.shownh) +
                    " viewBox=\"0 0 " + std::to_string(pass.width) + " " +
                    std::to_string(pass.height) + "\">\n";
  out += Paper(pass);
  out += "<g fill=\"none\" stroke=\"" + Hex(pass.ink) + "\" stroke-width=\"" + Num(pass.pen, 1) +
         "\" stroke-linecap=\"round\" stroke-linejoin=\"round\" stroke-dasharray=\"1 2\">\n";
  out += StripElement(pass, loop);
  for (const Line& line : Lines(pass)) out += LineElement(line, loop);
  out += "</g>\n";
  return out + "</svg>\n";
}
