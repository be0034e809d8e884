// The marks and glyphs we add to the handwriting font, as tables in font units drawn to match
// Script Simplex: single strokes slanting a little right, lower case 9 units tall on the
// baseline y = 9, capitals and ascenders reaching y = -12, descenders y = 21.
#include "ownglyphs.h"

namespace {

// A shape is made from its entry when it is asked for.
constexpr int kMostMarkPoints = 14;   // the dialytika tonos: two dots, a stroke, two lifts
// Œ fills all 43 slots: fifteen points for its O, one lift and twenty-seven for its E. The
// dialytika tonos likewise fills its 14 exactly, two dots of five points, two lifts and a
// two-point stroke. An entry longer than its array would not compile, since an aggregate cannot
// take more initializers than it has elements.
constexpr int kMostGlyphPoints = 43;  // Œ: its two strokes and the lift
// Only ð has a mark, its two-point crossing bar. It is kept apart from the strokes so that code
// measuring a glyph's ink by its strokes alone, as WithMark does when it sets an accent above the
// ink's top, does not count the bar.
constexpr int kMostGlyphMarkPoints = 2;

// One mark's row. ShapeOf finds it by mark, and the points are given around the origin so that
// WithMark can shift them to the point it works out for the letter.
struct MarkEntry {
  Mark mark;
  // This field chooses how WithMark finds that point: above the ink's top, on the baseline below,
  // at the right of the foot for an ogonek, before a capital's top for the tonos, or, for kAt, the
  // offset the accented letter gives.
  Place place;
  TablePoint points[kMostMarkPoints];
};

// One added glyph's row. left and right bound its box in font units, and letters.cpp uses them to
// join glyphs in Pair and to widen a box for a mark. strokes and marks become the Glyph's strokes
// and marks.
struct OwnEntry {
  char32_t code;
  int left, right;
  TablePoint strokes[kMostGlyphPoints];
  TablePoint marks[kMostGlyphMarkPoints] = {};
};

// clang-format off
constexpr MarkEntry kMarks[] = {
    {Mark::kAcute, Place::kAbove, {{2, -3}, {-1, 0}}},
    {Mark::kGrave, Place::kAbove, {{-2, -3}, {1, 0}}},
    {Mark::kCircumflex, Place::kAbove, {{-2, 0}, {0, -3}, {2, 0}}},
    {Mark::kCaron, Place::kAbove, {{-2, -3}, {0, 0}, {2, -3}}},
    {Mark::kDiaeresis, Place::kAbove, {{-3, -1}, {-3, 0}, {-2, 0}, {-2, -1}, {-3, -1}, kLift,
                                       {2, -1}, {2, 0}, {3, 0}, {3, -1}, {2, -1}}},
    {Mark::kDialytikaTonos, Place::kAbove, {{-4, -1}, {-4, 0}, {-3, 0}, {-3, -1}, {-4, -1}, kLift,
                                            {3, -1}, {3, 0}, {4, 0}, {4, -1}, {3, -1}, kLift,
                                            {1, -4}, {-1, -1}}},
    {Mark::kTonos, Place::kBefore, {{2, -3}, {-1, 0}}},
    {Mark::kTilde, Place::kAbove, {{-3, -1}, {-2, -2}, {-1, -2}, {1, -1}, {2, -1}, {3, -2}}},
    {Mark::kRing, Place::kAbove, {{0, 0}, {-1, -1}, {-1, -2}, {0, -3}, {1, -3}, {2, -2}, {2, -1},
                                  {1, 0}, {0, 0}}},
    {Mark::kBreve, Place::kAbove, {{-3, -3}, {-2, -1}, {0, 0}, {2, -1}, {3, -3}}},
    {Mark::kMacron, Place::kAbove, {{-3, -1}, {3, -1}}},
    {Mark::kDoubleAcute, Place::kAbove, {{0, -3}, {-2, 0}, kLift, {4, -3}, {2, 0}}},
    {Mark::kDot, Place::kAbove, {{0, -1}, {0, 0}, {1, 0}, {1, -1}, {0, -1}}},
    {Mark::kTurnedComma, Place::kAbove, {{1, -4}, {-1, -2}, {-1, -1}, {0, 0}, {1, -1}, {0, -2},
                                         {-1, -2}}},
    {Mark::kCedilla, Place::kBelow, {{0, 0}, {-1, 2}, {1, 3}, {1, 5}, {-1, 6}, {-3, 6}}},
    {Mark::kCommaBelow, Place::kBelow, {{0, 4}, {-1, 3}, {0, 2}, {1, 3}, {1, 4}, {0, 6}, {-2, 8}}},
    {Mark::kOgonek, Place::kOgonek, {{0, 0}, {-2, 2}, {-3, 4}, {-2, 6}, {0, 6}, {1, 5}}},
    {Mark::kApostrophe, Place::kAt, {{0, -1}, {-1, -2}, {0, -3}, {1, -2}, {1, -1}, {0, 1},
                                     {-2, 3}}},
    {Mark::kMiddleDot, Place::kAt, {{0, -1}, {-1, 0}, {0, 1}, {1, 0}, {0, -1}}},
    {Mark::kBar, Place::kAt, {{-4, 0}, {4, 0}}},
    {Mark::kLongBar, Place::kAt, {{-8, 0}, {8, 0}}},
    {Mark::kSlash, Place::kAt, {{-3, 2}, {3, -2}}},
    {Mark::kSlashO, Place::kAt, {{-6, 6}, {6, -6}}},
    {Mark::kSlashCapitalO, Place::kAt, {{-8, 10}, {9, -12}}},
};

// The letters and signs the font lacks. ß, æ, œ, þ, µ and the capitals are in the manner of the
// font's b, a, e, o, p, u and A, E, O, P; the quotes and dots take the font's own comma and dot.
constexpr OwnEntry kOwn[] = {
    {U'ß', -5, 11, {{-4, 13}, {-3, 9}, {-1, 1}, {1, -6}, {2, -9}, {4, -11}, {6, -12}, {8, -11},
                    {9, -9}, {8, -7}, {5, -6}, {8, -5}, {9, -3}, {9, 1}, {8, 5}, {6, 8}, {3, 9},
                    {1, 8}}},
    {U'æ', -6, 12, {{3, 3}, {2, 1}, {0, 0}, {-2, 0}, {-4, 1}, {-5, 2}, {-6, 4}, {-6, 6}, {-5, 8},
                    {-3, 9}, {-1, 9}, {1, 8}, {2, 6}, {4, 0}, {3, 5}, {3, 7}, {5, 6}, {6, 5},
                    {7, 3}, {7, 1}, {6, 0}, {5, 0}, {3, 2}, {3, 4}, {3, 7}, {4, 8}, {6, 9}, {8, 9},
                    {10, 7}, {12, 4}}},
    {U'Æ', -11, 18, {{-11, 9}, {-9, 8}, {-6, 5}, {-3, 1}, {1, -6}, {4, -12}, kLift, {12, -8},
                     {12, -7}, {13, -6}, {15, -6}, {16, -7}, {16, -9}, {15, -11}, {12, -12},
                     {8, -12}, {5, -11}, {4, -9}, {4, -6}, {5, -4}, {6, -3}, {9, -2}, {6, -2},
                     {3, -1}, {2, 0}, {1, 2}, {1, 5}, {2, 7}, {3, 8}, {6, 9}, {9, 9}, {12, 8},
                     {14, 6}, {15, 4}, kLift, {-5, 2}, {1, 2}}},
    {U'œ', -6, 13, {{0, 0}, {-2, 0}, {-4, 1}, {-5, 2}, {-6, 4}, {-6, 6}, {-5, 8}, {-3, 9}, {-1, 9},
                    {1, 8}, {2, 7}, {3, 5}, {3, 3}, {2, 1}, {0, 0}, kLift, {3, 5}, {5, 5}, {6, 4},
                    {7, 2}, {7, 1}, {6, 0}, {5, 0}, {3, 2}, {3, 4}, {3, 7}, {4, 8}, {6, 9}, {8, 9},
                    {11, 7}, {13, 4}}},
    {U'Œ', -10, 19, {{6, -12}, {2, -12}, {-1, -11}, {-3, -9}, {-5, -6}, {-6, -4}, {-7, 0}, {-7, 4},
                     {-6, 7}, {-5, 8}, {-3, 9}, {-1, 9}, {2, 8}, {4, 6}, {5, 4}, kLift, {13, -8},
                     {13, -7}, {14, -6}, {16, -6}, {17, -7}, {17, -9}, {16, -11}, {13, -12},
                     {9, -12}, {6, -11}, {5, -9}, {5, -6}, {6, -4}, {7, -3}, {10, -2}, {7, -2},
                     {4, -1}, {3, 0}, {2, 2}, {2, 5}, {3, 7}, {4, 8}, {7, 9}, {10, 9}, {13, 8},
                     {15, 6}, {16, 4}}},
    {U'ð', -6, 8, {{3, 3}, {2, 1}, {0, 0}, {-2, 0}, {-4, 1}, {-5, 2}, {-6, 4}, {-6, 6}, {-5, 8},
                   {-3, 9}, {-1, 9}, {1, 8}, {3, 5}, {4, 1}, {4, -3}, {3, -7}, {1, -10}, {-2, -12}},
                  {{-1, -6}, {5, -10}}},
    {U'þ', -7, 8, {{-7, 4}, {-5, 1}, {-2, -4}, {-1, -6}, {0, -9}, {0, -11}, {-1, -12}, {-3, -11},
                   {-4, -9}, {-5, -4}, {-11, 21}, kLift, {-5, 3}, {-4, 1}, {-2, 0}, {0, 0}, {2, 1},
                   {3, 3}, {3, 5}, {2, 7}, {1, 8}, {-1, 9}, kLift, {-5, 8}, {-3, 9}, {0, 9},
                   {3, 8}, {5, 7}, {8, 4}}},
    {U'Þ', -9, 13, {{2, -12}, {1, -8}, {-1, 0}, {-3, 9}, kLift, {1, -7}, {4, -8}, {7, -8}, {9, -7},
                    {10, -5}, {9, -2}, {7, -1}, {4, -1}, {0, -2}}},
    {U'ª', -5, 7, {{3, -10}, {2, -12}, {0, -12}, {-1, -11}, {-2, -9}, {-1, -7}, {1, -7}, {2, -9},
                   {3, -12}, {2, -8}, {3, -7}, {5, -8}, kLift, {-3, -4}, {5, -4}}},
    {U'º', -5, 6, {{1, -12}, {-1, -11}, {-2, -9}, {-1, -7}, {1, -7}, {2, -8}, {3, -10}, {2, -12},
                   {1, -12}, kLift, {-3, -4}, {4, -4}}},
    {U'µ', -6, 9, {{-6, 4}, {-4, 0}, {-6, 6}, {-6, 8}, {-5, 9}, {-3, 9}, {-1, 8}, {1, 6}, {3, 3},
                   kLift, {4, 0}, {2, 6}, {2, 8}, {3, 9}, {4, 9}, {6, 8}, {7, 7}, {9, 4}, kLift,
                   {-4, 0}, {-6, 6}, {-9, 16}}},
    {U'ŋ', -8, 10, {{-8, 4}, {-6, 1}, {-4, 0}, {-3, 1}, {-3, 2}, {-4, 6}, {-5, 9}, kLift, {-4, 6},
                    {-3, 4}, {-1, 1}, {1, 0}, {3, 0}, {4, 1}, {4, 3}, {3, 8}, {2, 13}, {0, 17},
                    {-2, 18}, {-4, 17}, kLift, {3, 9}, {6, 8}, {8, 7}, {10, 4}}},
    {U'Ŋ', -13, 11, {{-8, -5}, {-10, -6}, {-11, -8}, {-11, -9}, {-10, -11}, {-8, -12}, {-7, -12},
                     {-5, -11}, {-4, -9}, {-4, -7}, {-5, -2}, {-6, 2}, {-8, 9}, kLift, {-6, 2},
                     {-3, -6}, {-1, -10}, {0, -11}, {2, -12}, {4, -12}, {6, -11}, {7, -9}, {7, -7},
                     {6, -2}, {4, 5}, {3, 9}, {1, 13}, {-1, 15}, {-3, 15}, {-4, 14}}},
    {U'ſ', -3, 5, {{-3, 4}, {1, -1}, {3, -4}, {4, -6}, {5, -9}, {5, -11}, {4, -12}, {2, -11},
                   {1, -9}, {-1, -1}, {-3, 6}, {-5, 13}, {-6, 15}}},
    {U'‘', -5, 6, {{2, -8}, {3, -7}, {2, -6}, {1, -7}, {1, -8}, {2, -10}, {4, -12}}},
    {U'’', -5, 6, {{3, -10}, {2, -11}, {3, -12}, {4, -11}, {4, -10}, {3, -8}, {1, -6}}},
    {U'“', -6, 9, {{0, -8}, {1, -7}, {0, -6}, {-1, -7}, {-1, -8}, {0, -10}, {2, -12}, kLift,
                   {5, -8}, {6, -7}, {5, -6}, {4, -7}, {4, -8}, {5, -10}, {7, -12}}},
    {U'”', -6, 9, {{1, -10}, {0, -11}, {1, -12}, {2, -11}, {2, -10}, {1, -8}, {-1, -6}, kLift,
                   {6, -10}, {5, -11}, {6, -12}, {7, -11}, {7, -10}, {6, -8}, {4, -6}}},
    {U'‚', -5, 6, {{-2, 9}, {-3, 8}, {-2, 7}, {-1, 8}, {-1, 9}, {-2, 11}, {-4, 13}}},
    {U'„', -6, 9, {{-2, 9}, {-3, 8}, {-2, 7}, {-1, 8}, {-1, 9}, {-2, 11}, {-4, 13}, kLift, {3, 9},
                   {2, 8}, {3, 7}, {4, 8}, {4, 9}, {3, 11}, {1, 13}}},
    {U'«', -6, 7, {{0, 1}, {-4, 4}, {-1, 7}, kLift, {4, 1}, {0, 4}, {3, 7}}},
    {U'»', -6, 7, {{-3, 1}, {0, 4}, {-4, 7}, kLift, {1, 1}, {4, 4}, {0, 7}}},
    {U'–', -12, 12, {{-10, 0}, {10, 0}}},
    {U'—', -17, 17, {{-15, 0}, {15, 0}}},
    {U'…', -10, 10, {{-5, 7}, {-6, 8}, {-5, 9}, {-4, 8}, {-5, 7}, kLift, {0, 7}, {-1, 8}, {0, 9},
                     {1, 8}, {0, 7}, kLift, {5, 7}, {4, 8}, {5, 9}, {6, 8}, {5, 7}}},
    {U'€', -11, 10, {{8, -9}, {6, -11}, {3, -12}, {0, -11}, {-3, -8}, {-5, -4}, {-6, 0}, {-6, 4},
                     {-5, 7}, {-3, 9}, {0, 9}, {3, 8}, {5, 6}, kLift, {-9, -3}, {4, -3}, kLift,
                     {-10, 1}, {3, 1}}},
    {U'£', -11, 10, {{7, -8}, {7, -10}, {5, -12}, {2, -12}, {0, -10}, {-1, -6}, {-2, 0}, {-3, 5},
                     {-5, 8}, {-7, 9}, {-9, 8}, {-8, 6}, {-5, 6}, {-1, 8}, {2, 9}, {5, 9}, {7, 7},
                     kLift, {-6, -2}, {3, -2}}},
    {U'°', -5, 6, {{1, -12}, {-1, -11}, {-1, -9}, {1, -8}, {3, -9}, {3, -11}, {1, -12}}},
};
// clang-format on

template <std::size_t N>
Strokes StrokesOf(const TablePoint (&points)[N]) {
  // N is the array's declared size. A row that fills its array, as Œ and the dialytika tonos do,
  // is therefore read to its last point with no end marker after it.
  return StrokesOf(points, N);
}

// A linear scan of kOwn that returns the first row for c, or nullptr. HasOwnGlyph and OwnGlyph
// each run it, so checking first and then fetching scans the table twice.
const OwnEntry* OwnEntryFor(char32_t c) {
  for (const OwnEntry& entry : kOwn)
    if (entry.code == c) return &entry;
  return nullptr;
}

}  // namespace

// Splits a run of table points into strokes. A point whose x is kNoPoint lifts the pen, one whose
// x and y are both kNoPoint ends the run early, and otherwise count ends it. For example, the
// double acute's {0,-3}, {-2,0}, lift, {4,-3}, {2,0} gives two strokes of two points each.
Strokes StrokesOf(const TablePoint* points, std::size_t count) {
  Strokes strokes;
  // Starting lifted lets the first drawn point open a stroke, so strokes.back() below always has a
  // stroke to append to. A lift at the start, or two lifts in a row, adds no empty stroke, because
  // a stroke is opened only when a drawn point follows.
  bool lifted = true;
  for (std::size_t k = 0; k < count; ++k) {
    const TablePoint p = points[k];
    if (p.x == kNoPoint && p.y == kNoPoint) break;
    if (p.x == kNoPoint) {
      lifted = true;
      continue;
    }
    if (lifted) strokes.emplace_back();
    lifted = false;
    // Table coordinates are whole font units. They become doubles here because letters.cpp shifts
    // and mirrors these points by computed amounts, such as the room WithMark makes for a tonos.
    strokes.back().push_back({static_cast<double>(p.x), static_cast<double>(p.y)});
  }
  // This is empty when count is zero or when the first point ends the run.
  return strokes;
}

// Builds the mark's strokes afresh on each call, around the origin, together with its place. A
// mark with no row gets the first row's place and strokes, those of the acute above.
MarkShape ShapeOf(Mark mark) {
  for (const MarkEntry& entry : kMarks)
    if (entry.mark == mark) return {entry.place, StrokesOf(entry.points)};
  return {kMarks[0].place, StrokesOf(kMarks[0].points)};
}

// Covered treats every character with a row here as writable. GlyphFor checks this before calling
// OwnGlyph, after the font's own glyphs past its first 95 have had their turn.
bool HasOwnGlyph(char32_t c) { return OwnEntryFor(c) != nullptr; }

// The row's box and point tables, as a Glyph in the order left, right, strokes, marks. A character
// with no row gets an empty Glyph, with no box and no ink.
Glyph OwnGlyph(char32_t c) {
  const OwnEntry* entry = OwnEntryFor(c);
  if (!entry) return {};
  return {static_cast<double>(entry->left), static_cast<double>(entry->right),
          StrokesOf(entry->strokes), StrokesOf(entry->marks)};
}
