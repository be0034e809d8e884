// The characters the hand can write: the text read as UTF-8, strictly, each character matched to
// the glyph that writes it; anything else is refused by name, never echoing a control byte.
#include "letters.h"

#include <utf8proc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <utility>

#include "alphabets.h"
#include "ownglyphs.h"
#include "utf8.h"

namespace {

constexpr char32_t kNoBreakSpace = 0xA0;
constexpr char32_t kFirstCombining = 0x300, kLastCombining = 0x36F;
constexpr char32_t kMultiply = 0xD7, kDivide = 0xF7;
constexpr char32_t kDotlessI = 0x131, kDotlessJ = 0x237;  // the i and j that accents sit on
constexpr int kMarkGap = 3;     // between a letter's ink and an accent above it
constexpr int kMarkMargin = 2;  // right of a mark, before the next letter's box
constexpr int kTonosGap = 2;    // between a capital's tonos and its ink
constexpr int kTonosDepth = 3;  // below the capital's top, where the tonos stands
constexpr int kTurnMiddle = 2;  // '!' and '?' turned about it hang from the x-height
constexpr int kCapitalIJCloser = 4, kApostropheNCloser = 4;

// An accented letter: its base letter and the mark a writer adds to it. The offset moves a
// mark from where it would sit by the base's ink; a mark placed at a point is set there.
struct Accented {
  char32_t code, base;
  Mark mark;
  int dx = 0, dy = 0;
};

// The letters whose mark is a stroke of their own, which Unicode does not take apart into a
// letter and an accent (the middle dot of Ŀ only as a compatibility form), and the Greek ones
// whose two accents are one mark.
const Accented kStroked[] = {
    {U'Ð', U'D', Mark::kBar, -2, -3},      {U'Ø', U'O', Mark::kSlashCapitalO, 0, -1},
    {U'ø', U'o', Mark::kSlashO, -1, 4},    {U'Đ', U'D', Mark::kBar, -2, -3},
    {U'đ', U'd', Mark::kBar, 6, -7},       {U'Ħ', U'H', Mark::kLongBar, 3, -8},
    {U'ħ', U'h', Mark::kBar, -1, -8},      {U'Ŀ', U'L', Mark::kMiddleDot, 5, -2},
    {U'ŀ', U'l', Mark::kMiddleDot, 5, -3}, {U'Ł', U'L', Mark::kSlash, 1, -3},
    {U'ł', U'l', Mark::kSlash, -1, -3},    {U'Ŧ', U'T', Mark::kBar, 4, -3},
    {U'ŧ', U't', Mark::kBar, 0, 0},        {U'ΐ', U'ι', Mark::kDialytikaTonos},
    {U'ΰ', U'υ', Mark::kDialytikaTonos},
};

// The accents that follow their letter in decomposed text, as macOS writes names, and as
// Unicode's decomposition of an accented letter gives them.
constexpr std::pair<char32_t, Mark> kCombining[] = {
    {0x300, Mark::kGrave},       {0x301, Mark::kAcute},     {0x302, Mark::kCircumflex},
    {0x303, Mark::kTilde},       {0x304, Mark::kMacron},    {0x306, Mark::kBreve},
    {0x307, Mark::kDot},         {0x308, Mark::kDiaeresis}, {0x30A, Mark::kRing},
    {0x30B, Mark::kDoubleAcute}, {0x30C, Mark::kCaron},     {0x326, Mark::kCommaBelow},
    {0x327, Mark::kCedilla},     {0x328, Mark::kOgonek},
};
constexpr char32_t kCombiningAcute = 0x301, kCombiningCaron = 0x30C, kCombiningCedilla = 0x327;
constexpr auto kCompose = static_cast<utf8proc_option_t>(UTF8PROC_COMPOSE | UTF8PROC_STABLE);

// A letter on which a writer draws an accent otherwise than Unicode names it: the caron of ď,
// Ľ, ľ and ť as an apostrophe after the ascender, the cedilla of the Latvian letters as a comma.
struct Form {
  char32_t base, accent;  // the accent as Unicode's decomposition gives it
  Mark drawn;
  int dx = 0, dy = 0;
};

constexpr Form kForms[] = {
    {U'd', kCombiningCaron, Mark::kApostrophe, 11, -11},
    {U'L', kCombiningCaron, Mark::kApostrophe, 10, -11},
    {U'l', kCombiningCaron, Mark::kApostrophe, 7, -11},
    {U't', kCombiningCaron, Mark::kApostrophe, 7, -11},
    {U'G', kCombiningCedilla, Mark::kCommaBelow},
    {U'g', kCombiningCedilla, Mark::kTurnedComma},
    {U'K', kCombiningCedilla, Mark::kCommaBelow},
    {U'k', kCombiningCedilla, Mark::kCommaBelow},
    {U'L', kCombiningCedilla, Mark::kCommaBelow},
    {U'l', kCombiningCedilla, Mark::kCommaBelow},
    {U'N', kCombiningCedilla, Mark::kCommaBelow},
    {U'n', kCombiningCedilla, Mark::kCommaBelow},
    {U'R', kCombiningCedilla, Mark::kCommaBelow},
    {U'r', kCombiningCedilla, Mark::kCommaBelow},
    // Greek writes the tonos of a capital before it.
    {U'Α', kCombiningAcute, Mark::kTonos},
    {U'Ε', kCombiningAcute, Mark::kTonos},
    {U'Η', kCombiningAcute, Mark::kTonos},
    {U'Ι', kCombiningAcute, Mark::kTonos},
    {U'Ο', kCombiningAcute, Mark::kTonos},
    {U'Υ', kCombiningAcute, Mark::kTonos},
    {U'Ω', kCombiningAcute, Mark::kTonos},
};

const std::pair<char32_t, Mark>* CombiningMark(char32_t accent) {
  const auto found =
      std::find_if(std::begin(kCombining), std::end(kCombining),
                   [accent](const std::pair<char32_t, Mark>& m) { return m.first == accent; });
  return found == std::end(kCombining) ? nullptr : found;
}

// The letter that base and accent make by Unicode's canonical composition, if we write it, or 0.
char32_t Composite(char32_t base, char32_t accent) {
  utf8proc_int32_t both[2] = {static_cast<utf8proc_int32_t>(base),
                              static_cast<utf8proc_int32_t>(accent)};
  const bool one = utf8proc_normalize_utf32(both, 2, kCompose) == 1;
  return one && Covered(static_cast<char32_t>(both[0])) ? static_cast<char32_t>(both[0]) : 0;
}

// The accented letter that base followed by a combining accent makes, or 0: by Unicode's
// composition, or with the accent given in the form the letter draws it in (k and a comma below
// make the ķ that Unicode composes from a cedilla).
char32_t Composed(char32_t base, char32_t accent) {
  const auto* combining = CombiningMark(accent);
  if (!combining) return 0;
  if (const char32_t c = Composite(base, accent)) return c;
  for (const Form& f : kForms)
    if (f.base == base && f.drawn == combining->second) return Composite(base, f.accent);
  return 0;
}

// c taken apart by Unicode's canonical decomposition into its base letter and one accent.
bool Decomposed(char32_t c, char32_t* base, char32_t* accent) {
  utf8proc_int32_t parts[4];
  int boundclass = 0;
  if (utf8proc_decompose_char(static_cast<utf8proc_int32_t>(c), parts, 4, UTF8PROC_DECOMPOSE,
                              &boundclass) != 2)
    return false;
  *base = static_cast<char32_t>(parts[0]);
  *accent = static_cast<char32_t>(parts[1]);
  return true;
}

// The accented letter c as its base and the mark we draw on it, or false when c is none: an i
// or a j loses its dot under a mark above it.
bool Accent(char32_t c, Accented* a) {
  for (const Accented& stroked : kStroked)
    if (stroked.code == c) return *a = stroked, true;
  char32_t base = 0, accent = 0;
  if (!Decomposed(c, &base, &accent)) return false;
  const auto* combining = CombiningMark(accent);
  if (!combining) return false;
  *a = {c, base, combining->second};
  for (const Form& f : kForms)
    if (f.base == base && f.accent == accent) *a = {c, base, f.drawn, f.dx, f.dy};
  if (const char32_t latin = LatinForm(base)) a->base = latin;  // ї on the i of Latin
  if ((a->base == U'i' || a->base == U'j') && ShapeOf(a->mark).place == Place::kAbove)
    a->base = a->base == U'i' ? kDotlessI : kDotlessJ;
  return true;
}

// The character at text[i] and the bytes it takes, as Decode, a letter and the combining accents
// that follow it read as the accented letter they make (ΐ may come as ι and two accents).
std::size_t Next(const std::string& text, std::size_t i, char32_t* code) {
  std::size_t n = Decode(text, i, code);
  while (n > 0 && i + n < text.size()) {
    char32_t accent = 0;
    const std::size_t more = Decode(text, i + n, &accent);
    const char32_t both = more > 0 ? Composed(*code, accent) : 0;
    if (both == 0) break;
    *code = both;
    n += more;
  }
  return n;
}

// The bytes at text[i] that fail to be UTF-8: the lead and the continuation bytes it gathers.
std::string BadBytes(const std::string& text, std::size_t i) {
  const std::size_t n = Announced(static_cast<unsigned char>(text[i]));
  std::string named = "the byte";
  std::size_t k = i;
  do {
    char hex[8];
    std::snprintf(hex, sizeof hex, " 0x%02X", static_cast<unsigned char>(text[k]));
    named += hex;
    ++k;
  } while (k < i + n && k < text.size() && IsContinuation(static_cast<unsigned char>(text[k])));
  if (k - i > 1) named.insert(8, "s");
  return named + (k - i > 1 ? ", which are not UTF-8" : ", which is not UTF-8");
}

bool Control(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

// Whether a terminal shows c as a mark of its own: not a control, a line or paragraph separator,
// a direction or other format control, a private or non-character, all of which may reorder or
// hide the rest of the line.
bool Shown(char32_t c) {
  if (Control(c) || c == 0xAD || c == 0xFEFF || c >= 0xE0000) return false;
  if ((c >= 0x200B && c <= 0x200F) || (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F))
    return false;
  if (c >= 0xE000 && c <= 0xF8FF) return false;
  if ((c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE || (c >= 0xFFF9 && c <= 0xFFFB))
    return false;
  return true;
}

// Names the character c, encoded as bytes, which the hand cannot write.
std::string Describe(char32_t c, const std::string& bytes) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
  if (c == '\t') return std::string(code) + " (a tab)";
  if (c == '\n') return std::string(code) + " (a line break)";
  if (Control(c)) return "the control character " + std::string(code);
  if (c >= kFirstCombining && c <= kLastCombining)
    return std::string(code) + ", an accent on no letter it has with that accent";
  if (!Shown(c)) return std::string(code) + ", which prints as nothing";
  return "'" + bytes + "' (" + code + ")";
}

// A font's own glyph for c past its first 95, as an SVG font has its accented letters.
const Glyph* FontsOwn(char32_t c, const std::vector<Glyph>& font) {
  for (std::size_t i = kLastGlyph - kFirstGlyph + 1; i < font.size(); ++i)
    if (font[i].code == c) return &font[i];
  return nullptr;
}

Glyph FontGlyph(char c, const std::vector<Glyph>& font) {
  return font[static_cast<std::size_t>(c - kFirstGlyph)];
}

Glyph Dotless(Glyph g) {
  g.strokes.erase(std::remove_if(g.strokes.begin(), g.strokes.end(), IsDot), g.strokes.end());
  return g;
}

Strokes Moved(const Strokes& strokes, double dx, double dy) {
  Strokes moved = strokes;
  for (auto& stroke : moved)
    for (FontPoint& p : stroke) p.x += dx, p.y += dy;
  return moved;
}

// Two glyphs made one, the second drawn closer into the first by so many units.
Glyph Pair(const Glyph& a, const Glyph& b, int closer) {
  const double dx = a.right - b.left - closer;
  Glyph both = a;
  both.right = b.right + dx;
  for (const auto& stroke : Moved(b.strokes, dx, 0)) both.strokes.push_back(stroke);
  for (const auto& stroke : Moved(b.marks, dx, 0)) both.marks.push_back(stroke);
  return both;
}

// Turned half a turn within its box, and about y = middle: '!' into '¡'.
Glyph Turned(Glyph g, int middle) {
  for (auto& stroke : g.strokes)
    for (FontPoint& p : stroke) p.x = g.left + g.right - p.x, p.y = 2 * middle - p.y;
  return g;
}

// The middle of the x that the ink reaches at the given heights.
// Halved toward zero, as a whole font unit is for the Hershey hand.
double MiddleOfInk(const Glyph& g, double from, double to) {
  double least = 1 << 20, most = -(1 << 20);
  for (const auto& stroke : g.strokes)
    for (FontPoint p : stroke)
      if (p.y >= from && p.y <= to) least = std::min(least, p.x), most = std::max(most, p.x);
  return std::trunc(least <= most ? (least + most) / 2 : (g.left + g.right) / 2);
}

double LeftOfInk(const Glyph& g, double from, double to) {
  double least = g.right;
  for (const auto& stroke : g.strokes)
    for (FontPoint p : stroke)
      if (p.y >= from && p.y <= to) least = std::min(least, p.x);
  return least;
}

// The letter's ink and marks moved right within a box as much wider.
Glyph Widened(Glyph g, double by) {
  g.strokes = Moved(g.strokes, by, 0);
  g.marks = Moved(g.marks, by, 0);
  g.right += by;
  return g;
}

double RightOfFoot(const Glyph& g) {
  double most = g.left;
  for (const auto& stroke : g.strokes)
    for (FontPoint p : stroke)
      if (p.y >= kFontBaseline - 1 && p.y <= kFontBaseline) most = std::max(most, p.x);
  return most;
}

double InkTop(const Strokes& strokes) {
  double top = 1 << 20;
  for (const auto& stroke : strokes)
    for (FontPoint p : stroke) top = std::min(top, p.y);
  return top;
}

// The letter with its mark: above the ink's top, clear of it; below on the baseline; hanging
// from the foot; before the ink's top; or where the letter asks. The box grows to hold a mark
// that sticks out right, and the letter moves right to make room for one before it.
Glyph WithMark(Glyph g, const Accented& a) {
  const MarkShape shape = ShapeOf(a.mark);
  FontPoint at{static_cast<double>(a.dx), static_cast<double>(a.dy)};
  if (shape.place == Place::kAbove) {
    const double top = InkTop(g.strokes);
    at = {MiddleOfInk(g, top, top + 1) + a.dx, top - kMarkGap + a.dy};
  } else if (shape.place == Place::kBelow) {
    at = {MiddleOfInk(g, kFontBaseline - 1, kFontBaseline) + a.dx, kFontBaseline + a.dy};
  } else if (shape.place == Place::kOgonek) {
    at = {RightOfFoot(g) + a.dx, kFontBaseline + a.dy};
  } else if (shape.place == Place::kBefore) {
    const double top = InkTop(g.strokes), below = top + kTonosDepth;
    double right = 0, left = 0;
    for (const auto& stroke : shape.strokes)
      for (FontPoint p : stroke) right = std::max(right, p.x), left = std::min(left, p.x);
    at = {LeftOfInk(g, top, below) - kTonosGap - right, below};
    if (at.x + left < g.left) {
      const double room = g.left - (at.x + left);
      g = Widened(g, room);
      at.x += room;
    }
  }
  for (const auto& stroke : Moved(shape.strokes, at.x, at.y)) {
    g.marks.push_back(stroke);
    for (FontPoint p : stroke) g.right = std::max(g.right, p.x + kMarkMargin);
  }
  return g;
}

// The kra: the stem of an n, the arm and leg of a k.
Glyph Kra(const std::vector<Glyph>& font) {
  const Glyph n = FontGlyph('n', font);
  Glyph kra = FontGlyph('k', font);
  kra.left = n.left;
  kra.strokes.front() = n.strokes.front();
  return kra;
}

}  // namespace

bool Covered(char32_t c) {
  const bool latin1 = c >= 0xC0 && c <= 0xFF && c != kMultiply && c != kDivide;
  const bool extended = (c >= 0x100 && c <= 0x17F) || (c >= 0x218 && c <= 0x21B);
  return (c >= ' ' && c <= '~') || c == kNoBreakSpace || latin1 || extended || HasOwnGlyph(c) ||
         c == U'¡' || c == U'¿' || InAlphabets(c);
}

std::string TextProblem(const std::string& words) {
  if (words.empty()) return "--text needs something to write";
  bool inked = false;
  for (std::size_t i = 0; i < words.size();) {
    char32_t c = 0;
    const std::size_t n = Next(words, i, &c);
    if (n == 0) return "--text cannot write " + BadBytes(words, i);
    if (Control(c)) return "--text cannot write " + Describe(c, words.substr(i, n));
    inked = inked || (c != ' ' && c != kNoBreakSpace);
    i += n;
  }
  if (!inked) return "--text has only spaces; give it something to write";
  return "";
}

std::u32string Characters(const std::string& text) {
  std::u32string characters;
  for (std::size_t i = 0; i < text.size();) {
    char32_t c = 0;
    const std::size_t n = Next(text, i, &c);
    i += n > 0 ? n : 1;
    characters += c == kNoBreakSpace ? U' ' : c;
  }
  return characters;
}

bool HasGlyph(char32_t c, const std::vector<Glyph>& font) {
  if (c >= static_cast<char32_t>(kFirstGlyph) && c <= static_cast<char32_t>(kLastGlyph))
    return font[c - kFirstGlyph].code == c;
  return FontsOwn(c, font) || Covered(c);
}

std::string CharacterName(char32_t c) {
  utf8proc_uint8_t bytes[kLongestUtf8];
  const utf8proc_ssize_t n = utf8proc_encode_char(static_cast<utf8proc_int32_t>(c), bytes);
  return Describe(c,
                  std::string(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(n)));
}

Glyph GlyphFor(char32_t c, const std::vector<Glyph>& font) {
  if (c == kNoBreakSpace) c = ' ';
  if (c < 0x80) return FontGlyph(static_cast<char>(c), font);
  if (const Glyph* own = FontsOwn(c, font)) return *own;
  if (HasOwnGlyph(c)) return OwnGlyph(c);
  if (const char32_t latin = LatinForm(c)) return GlyphFor(latin, font);
  if (HasAlphabetGlyph(c)) return AlphabetGlyph(c);
  switch (c) {
    case U'¡':
      return Turned(FontGlyph('!', font), kTurnMiddle);
    case U'¿':
      return Turned(FontGlyph('?', font), kTurnMiddle);
    case kDotlessI:
      return Dotless(FontGlyph('i', font));
    case kDotlessJ:
      return Dotless(FontGlyph('j', font));
    case U'ĳ':
      return Pair(FontGlyph('i', font), FontGlyph('j', font), 0);
    case U'Ĳ':
      return Pair(FontGlyph('I', font), FontGlyph('J', font), kCapitalIJCloser);
    case U'ŉ':
      return Pair(OwnGlyph(U'’'), FontGlyph('n', font), kApostropheNCloser);
    case U'ĸ':
      return Kra(font);
  }
  if (Accented a{}; Accent(c, &a)) return WithMark(GlyphFor(a.base, font), a);
  return {};
}
