// Single-line SVG fonts read with expat: the <font>, its <font-face> and its <glyph>s, every
// number checked and every count bounded, the paths' lines and curves made the hand's cubics.
#include "svgfont.h"

#include <expat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "utf8.h"

namespace {

constexpr int kDeepest = 16;                    // elements inside one another
constexpr std::size_t kMostGlyphs = 10000;      // the fonts shipped have about 200
constexpr std::size_t kMostPoints = 200000;     // of the whole font, handles included
constexpr std::size_t kMostKernPairs = 200000;  // of all the <hkern>s, each list by the other
constexpr double kLargest = 1e6;                // font units: no coordinate nor size beyond it
constexpr double kPi = 3.14159265358979323846;
// An arc is written as cubics of at most a quarter turn of its ellipse each, which keep within
// 0.03% of its radius.
constexpr double kQuarterTurn = kPi / 2;

struct Point {
  double x, y;
  bool handle = false;
};

// What the reader has found so far, and the first thing wrong, which stops it.
struct Reading {
  XML_Parser parser = nullptr;
  int depth = 0;
  bool infont = false, hadfont = false;
  double advance = 0;     // the font's horiz-adv-x, for a glyph that gives none
  double xheight = 0;     // from <font-face>, or 0
  double unitsperem = 0;  // from <font-face>, or 0
  struct Raw {
    char32_t code;
    double advance;
    std::vector<std::vector<Point>> strokes;
    std::string name;  // its glyph-name, which an <hkern>'s g1 and g2 give
  };
  std::vector<Raw> raw;
  // An <hkern>: the glyphs on its left by character and by name, those on its right, and k.
  struct Kern {
    std::vector<char32_t> left, right;
    std::vector<std::string> leftnames, rightnames;
    double k = 0;
  };
  std::vector<Kern> kerns;
  std::size_t kernpairs = 0;
  std::size_t points = 0;
  std::string why;
};

void Fail(Reading* r, const std::string& why) {
  if (!r->why.empty()) return;
  r->why = "line " + std::to_string(XML_GetCurrentLineNumber(r->parser)) + ": " + why;
  XML_StopParser(r->parser, XML_FALSE);
}

const char* Attribute(const char** attrs, const char* name) {
  for (int i = 0; attrs[i]; i += 2)
    if (std::strcmp(attrs[i], name) == 0) return attrs[i + 1];
  return nullptr;
}

// Whether a number read may stand in the font: within kLargest, which neither an infinity nor
// NaN is (NaN compares false).
bool Bounded(double value) { return std::fabs(value) <= kLargest; }

// An attribute's number, with nothing after it but spaces.
bool Number(const char* text, double* value) {
  char* end = nullptr;
  *value = std::strtod(text, &end);
  while (*end == ' ') ++end;
  return end != text && *end == '\0' && Bounded(*value);
}

// Reads an attribute that must be a number at least least, if it is there.
bool Size(Reading* r, const char** attrs, const char* name, double least, double* value) {
  const char* text = Attribute(attrs, name);
  if (!text) return true;
  if (Number(text, value) && *value >= least) return true;
  Fail(r, std::string(name) + " is not a size the font can have");
  return false;
}

// A path's d as cubics: its commands read in turn, each taking the numbers that follow it, into
// strokes of at most room points, handles included.
class PathReader {
 public:
  PathReader(const char* d, std::size_t room) : at_(d), room_(room) {}

  std::string Read(std::vector<std::vector<Point>>* strokes) {
    strokes_ = strokes;
    char command = 0;
    for (Skip(); *at_; Skip()) {
      if (made_ > room_) return "has more than 200000 points in its glyphs";
      if (std::isalpha(static_cast<unsigned char>(*at_))) {
        command = *at_++;
      } else if (command == 0) {
        return "the path does not begin with a command";
      } else if (command == 'z' || command == 'Z') {
        return "numbers follow a Z";
      }
      if (const std::string why = Step(command); !why.empty()) return why;
      if (command == 'M') command = 'L';  // numbers after a moveto draw lines
      if (command == 'm') command = 'l';
    }
    return made_ > room_ ? "has more than 200000 points in its glyphs" : "";
  }

 private:
  void Skip() {
    while (*at_ == ' ' || *at_ == ',' || *at_ == '\n' || *at_ == '\t' || *at_ == '\r') ++at_;
  }

  bool Take(double* v) {
    Skip();
    char* end = nullptr;
    *v = std::strtod(at_, &end);
    if (end == at_ || !Bounded(*v)) return false;
    at_ = end;
    return true;
  }

  bool TakePoint(bool relative, Point* p) {
    if (!Take(&p->x) || !Take(&p->y)) return false;
    if (relative) p->x += pen_.x, p->y += pen_.y;
    return true;
  }

  // A cubic from the pen, its handles a and b.
  void CubicTo(Point a, Point b, Point c) {
    if (strokes_->empty() || !down_) {
      strokes_->push_back({pen_});
      down_ = true;
      ++made_;
    }
    strokes_->back().push_back({a.x, a.y, true});
    strokes_->back().push_back({b.x, b.y, true});
    strokes_->back().push_back({c.x, c.y});
    made_ += 3;
    pen_ = c;
    control_ = b;
  }

  // A line as the cubic that runs straight along it at an even pace.
  void LineTo(Point p) {
    const Point s = pen_;
    CubicTo({s.x + (p.x - s.x) / 3, s.y + (p.y - s.y) / 3},
            {s.x + 2 * (p.x - s.x) / 3, s.y + 2 * (p.y - s.y) / 3}, p);
  }

  // A quadratic raised to the cubic that is the same curve.
  void QuadTo(Point a, Point c) {
    const Point s = pen_;
    CubicTo({s.x + 2 * (a.x - s.x) / 3, s.y + 2 * (a.y - s.y) / 3},
            {c.x + 2 * (a.x - c.x) / 3, c.y + 2 * (a.y - c.y) / 3}, c);
    control_ = a;
  }

  // An elliptical arc, by the SVG's own conversion to its centre, as cubics of a quarter turn
  // at most; one that ends where it begins is left out, as SVG leaves it.
  void ArcTo(double rx, double ry, double turn, bool large, bool sweep, Point e) {
    const Point s = pen_;
    if (s.x == e.x && s.y == e.y) return;
    rx = std::fabs(rx), ry = std::fabs(ry);
    if (rx == 0 || ry == 0) return LineTo(e);
    const double phi = turn * kPi / 180, cs = std::cos(phi), sn = std::sin(phi);
    const double dx = (s.x - e.x) / 2, dy = (s.y - e.y) / 2;
    const double x1 = cs * dx + sn * dy, y1 = -sn * dx + cs * dy;
    const double grow = x1 * x1 / (rx * rx) + y1 * y1 / (ry * ry);
    if (grow > 1) rx *= std::sqrt(grow), ry *= std::sqrt(grow);
    const double num = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
    const double den = rx * rx * y1 * y1 + ry * ry * x1 * x1;
    double k = den > 0 ? std::sqrt(std::fmax(0, num / den)) : 0;
    if (large == sweep) k = -k;
    const double cx1 = k * rx * y1 / ry, cy1 = -k * ry * x1 / rx;
    const double cx = cs * cx1 - sn * cy1 + (s.x + e.x) / 2,
                 cy = sn * cx1 + cs * cy1 + (s.y + e.y) / 2;
    const double a0 = std::atan2((y1 - cy1) / ry, (x1 - cx1) / rx);
    double da = std::atan2((-y1 - cy1) / ry, (-x1 - cx1) / rx) - a0;
    if (sweep && da < 0) da += 2 * kPi;
    if (!sweep && da > 0) da -= 2 * kPi;
    // The point at angle a of the ellipse, and its derivative there.
    auto at = [&](double a) {
      return Point{cx + rx * std::cos(a) * cs - ry * std::sin(a) * sn,
                   cy + rx * std::cos(a) * sn + ry * std::sin(a) * cs};
    };
    auto along = [&](double a) {
      return Point{-rx * std::sin(a) * cs - ry * std::cos(a) * sn,
                   -rx * std::sin(a) * sn + ry * std::cos(a) * cs};
    };
    const int pieces = std::max(1, static_cast<int>(std::ceil(std::fabs(da) / kQuarterTurn)));
    const double step = da / pieces, reach = 4.0 / 3 * std::tan(step / 4);
    for (int i = 0; i < pieces; ++i) {
      const double a = a0 + step * i, b = a0 + step * (i + 1);
      const Point p = at(a), q = at(b), dp = along(a), dq = along(b);
      CubicTo({p.x + reach * dp.x, p.y + reach * dp.y}, {q.x - reach * dq.x, q.y - reach * dq.y},
              i + 1 == pieces ? e : q);
    }
  }

  std::string Step(char command) {
    const bool rel = std::islower(static_cast<unsigned char>(command));
    Point p{}, a{}, b{};
    double v = 0;
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(command)));
    const char last = last_;
    last_ = upper;
    switch (upper) {
      case 'M':
        if (!TakePoint(rel, &p)) break;
        pen_ = start_ = control_ = p;
        down_ = false;
        return "";
      case 'L':
        if (!TakePoint(rel, &p)) break;
        LineTo(p);
        control_ = p;
        return "";
      case 'H':
        if (!Take(&v)) break;
        LineTo({rel ? pen_.x + v : v, pen_.y});
        control_ = pen_;
        return "";
      case 'V':
        if (!Take(&v)) break;
        LineTo({pen_.x, rel ? pen_.y + v : v});
        control_ = pen_;
        return "";
      case 'C':
        if (!TakePoint(rel, &a) || !TakePoint(rel, &b) || !TakePoint(rel, &p)) break;
        CubicTo(a, b, p);
        return "";
      case 'S':
        a = last == 'C' || last == 'S' ? Point{2 * pen_.x - control_.x, 2 * pen_.y - control_.y}
                                       : pen_;
        if (!TakePoint(rel, &b) || !TakePoint(rel, &p)) break;
        CubicTo(a, b, p);
        return "";
      case 'Q':
        if (!TakePoint(rel, &a) || !TakePoint(rel, &p)) break;
        QuadTo(a, p);
        return "";
      case 'T':
        a = last == 'Q' || last == 'T' ? Point{2 * pen_.x - control_.x, 2 * pen_.y - control_.y}
                                       : pen_;
        if (!TakePoint(rel, &p)) break;
        QuadTo(a, p);
        return "";
      case 'A': {
        double rx = 0, ry = 0, turn = 0, large = 0, sweep = 0;
        if (!Take(&rx) || !Take(&ry) || !Take(&turn) || !Take(&large) || !Take(&sweep) ||
            !TakePoint(rel, &p))
          break;
        ArcTo(rx, ry, turn, large != 0, sweep != 0, p);
        control_ = p;
        return "";
      }
      case 'Z':
        LineTo(start_);
        down_ = false;
        control_ = pen_;
        return "";
      default:
        return std::string("the path has the unknown command '") + command + "'";
    }
    return std::string("the path's ") + command + " lacks a number, or has one out of range";
  }

  const char* at_;
  std::size_t room_, made_ = 0;
  std::vector<std::vector<Point>>* strokes_ = nullptr;
  Point pen_{}, start_{}, control_{};
  bool down_ = false;
  char last_ = 0;
};

// The one character of a glyph's unicode attribute, or 0 when it names none or several.
char32_t OneCharacter(const char* text) {
  const std::string s(text);
  char32_t c = 0;
  const std::size_t n = Decode(s, 0, &c);
  return n > 0 && n == s.size() ? c : 0;
}

void ReadGlyph(Reading* r, const char** attrs) {
  const char* unicode = Attribute(attrs, "unicode");
  const char32_t code = unicode ? OneCharacter(unicode) : 0;
  if (code == 0) return;  // a ligature or an unnamed glyph: not written from text
  if (r->raw.size() >= kMostGlyphs) return Fail(r, "has more than 10000 glyphs");
  const char* name = Attribute(attrs, "glyph-name");
  Reading::Raw glyph{code, r->advance, {}, name ? name : ""};
  if (!Size(r, attrs, "horiz-adv-x", 0, &glyph.advance)) return;
  if (const char* d = Attribute(attrs, "d")) {
    const std::string why = PathReader(d, kMostPoints - r->points).Read(&glyph.strokes);
    if (!why.empty()) {
      char hex[16];
      std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(code));
      return Fail(r, "glyph " + std::string(hex) + ": " + why);
    }
  }
  for (const auto& stroke : glyph.strokes) r->points += stroke.size();
  if (r->points > kMostPoints) return Fail(r, "has more than 200000 points in its glyphs");
  r->raw.push_back(std::move(glyph));
}

// The entries of a comma-separated list, their spaces trimmed.
std::vector<std::string> Entries(const char* list) {
  std::vector<std::string> entries;
  if (!list) return entries;
  std::string entry;
  for (const char* c = list;; ++c) {
    if (*c == ',' || *c == '\0') {
      const std::size_t from = entry.find_first_not_of(' '), to = entry.find_last_not_of(' ');
      if (from != std::string::npos) entries.push_back(entry.substr(from, to - from + 1));
      entry.clear();
      if (*c == '\0') break;
    } else {
      entry += *c;
    }
  }
  return entries;
}

// u1 or u2's characters; an entry of several characters or a range is not taken.
std::vector<char32_t> KernCharacters(const char* list) {
  std::vector<char32_t> characters;
  for (const std::string& entry : Entries(list))
    if (const char32_t c = OneCharacter(entry.c_str()); c != 0) characters.push_back(c);
  return characters;
}

void ReadKern(Reading* r, const char** attrs) {
  Reading::Kern kern;
  const char* k = Attribute(attrs, "k");
  if (!k || !Number(k, &kern.k)) return Fail(r, "an <hkern> has no k, or one out of range");
  kern.left = KernCharacters(Attribute(attrs, "u1"));
  kern.right = KernCharacters(Attribute(attrs, "u2"));
  kern.leftnames = Entries(Attribute(attrs, "g1"));
  kern.rightnames = Entries(Attribute(attrs, "g2"));
  r->kernpairs +=
      (kern.left.size() + kern.leftnames.size()) * (kern.right.size() + kern.rightnames.size());
  if (r->kernpairs > kMostKernPairs) return Fail(r, "has more than 200000 kerning pairs");
  r->kerns.push_back(std::move(kern));
}

void XMLCALL Start(void* data, const char* name, const char** attrs) {
  auto* r = static_cast<Reading*>(data);
  if (++r->depth > kDeepest) return Fail(r, "elements nest deeper than 16");
  if (std::strcmp(name, "font") == 0) {
    if (r->hadfont) return Fail(r, "has a second <font>");
    r->infont = r->hadfont = true;
    Size(r, attrs, "horiz-adv-x", 0, &r->advance);
  } else if (std::strcmp(name, "font-face") == 0 && r->infont) {
    Size(r, attrs, "x-height", 0, &r->xheight);
    Size(r, attrs, "units-per-em", 0, &r->unitsperem);
  } else if (std::strcmp(name, "glyph") == 0 && r->infont) {
    ReadGlyph(r, attrs);
  } else if (std::strcmp(name, "hkern") == 0 && r->infont) {
    ReadKern(r, attrs);
  }
}

void XMLCALL End(void* data, const char* name) {
  auto* r = static_cast<Reading*>(data);
  --r->depth;
  if (std::strcmp(name, "font") == 0) r->infont = false;
}

// Any entity declared, internal or external, is refused: a font needs none, and expanding them
// is how a small file asks for unbounded memory.
void XMLCALL Entity(void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                    const XML_Char*, const XML_Char*, const XML_Char*) {
  Fail(static_cast<Reading*>(data), "declares an entity, which a font does not need");
}

// The height of the font's x: its font-face's, or the top of its 'x', or a half of its em.
double XHeight(const Reading& r) {
  if (r.xheight > 0) return r.xheight;
  for (const auto& g : r.raw)
    if (g.code == U'x') {
      double top = 0;
      for (const auto& stroke : g.strokes)
        for (Point p : stroke)
          if (!p.handle) top = std::fmax(top, p.y);
      if (top > 0) return top;
    }
  return r.unitsperem > 0 ? r.unitsperem / 2 : 0;
}

// The characters a kerning side names, by character and by glyph name.
std::vector<char32_t> Side(const std::vector<char32_t>& characters,
                           const std::vector<std::string>& names,
                           const std::map<std::string, char32_t>& named) {
  std::vector<char32_t> side = characters;
  for (const std::string& name : names)
    if (const auto at = named.find(name); at != named.end()) side.push_back(at->second);
  return side;
}

// Each <hkern> given to the glyphs on its left, in the hand's units.
void Kern(const Reading& r, double scale, std::vector<Glyph>* glyphs) {
  std::map<std::string, char32_t> named;
  for (const auto& raw : r.raw)
    if (!raw.name.empty()) named[raw.name] = raw.code;
  std::map<char32_t, std::size_t> at;
  for (std::size_t i = 0; i < glyphs->size(); ++i)
    if ((*glyphs)[i].code != 0) at[(*glyphs)[i].code] = i;
  for (const auto& kern : r.kerns) {
    const std::vector<char32_t> right = Side(kern.right, kern.rightnames, named);
    for (char32_t c : Side(kern.left, kern.leftnames, named))
      if (const auto g = at.find(c); g != at.end())
        for (char32_t next : right) (*glyphs)[g->second].kerns.push_back({next, kern.k * scale});
  }
}

Glyph InHandUnits(const Reading::Raw& raw, double scale) {
  Glyph g;
  g.code = raw.code;
  g.right = raw.advance * scale;
  for (const auto& stroke : raw.strokes) {
    g.strokes.emplace_back();
    for (Point p : stroke)
      g.strokes.back().push_back({p.x * scale, kFontBaseline - p.y * scale, p.handle});
  }
  return g;
}

}  // namespace

std::string ParseSvgFont(const std::string& text, std::vector<Glyph>* glyphs) {
  glyphs->clear();
  Reading r;
  r.parser = XML_ParserCreate("UTF-8");
  if (!r.parser) return "not enough memory to read it";
  XML_SetUserData(r.parser, &r);
  XML_SetElementHandler(r.parser, Start, End);
  XML_SetEntityDeclHandler(r.parser, Entity);
  XML_SetParamEntityParsing(r.parser, XML_PARAM_ENTITY_PARSING_NEVER);
  const bool parsed =
      XML_Parse(r.parser, text.data(), static_cast<int>(text.size()), XML_TRUE) == XML_STATUS_OK;
  if (!parsed && r.why.empty())
    r.why = "line " + std::to_string(XML_GetCurrentLineNumber(r.parser)) + ": not XML (" +
            XML_ErrorString(XML_GetErrorCode(r.parser)) + ")";
  XML_ParserFree(r.parser);
  if (!r.why.empty()) return r.why;
  if (!r.hadfont) return "it has no <font>";
  if (r.raw.empty()) return "its <font> has no glyphs";
  const double xheight = XHeight(r);
  if (!(xheight > 0)) return "it gives no x-height and has no 'x' to measure one from";
  const double scale = kFontXHeight / xheight;
  glyphs->assign(kLastGlyph - kFirstGlyph + 1, Glyph());
  std::map<char32_t, std::size_t> more;
  for (const auto& raw : r.raw) {
    const Glyph g = InHandUnits(raw, scale);
    if (raw.code >= static_cast<char32_t>(kFirstGlyph) &&
        raw.code <= static_cast<char32_t>(kLastGlyph)) {
      (*glyphs)[raw.code - kFirstGlyph] = g;
    } else if (const auto [at, added] = more.emplace(raw.code, glyphs->size()); added) {
      glyphs->push_back(g);
    } else {
      (*glyphs)[at->second] = g;
    }
  }
  Kern(r, scale, glyphs);
  return "";
}

std::string ReadSvgFont(const std::string& path, std::vector<Glyph>* glyphs) {
  return ReadFontFile(path, kMostSvgFontBytes, ParseSvgFont, glyphs);
}
