// The handwriting font: reads the Hershey .jhf format into glyphs of strokes in font units.
#include "font.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "readfile.h"

namespace {

// Passed to ReadRegularFile as the largest font file read; 1 << 20 is 1 MiB.
constexpr std::size_t kMostFontBytes = 1 << 20;  // the real file is about 6 KB
// 95 glyphs, ' ' to '~'; ParseFont stops reading records once it has this many.
constexpr int kGlyphs = kLastGlyph - kFirstGlyph + 1;
constexpr char kOrigin = 'R';  // the character that stands for coordinate 0
// A record's number fills columns 0 to 4 and its pair count columns 5 to 7, so the pairs begin at
// column 8.
constexpr std::size_t kNumberColumns = 5, kCountColumns = 3;

bool Printable(char c) { return c >= ' ' && c <= '~'; }

std::string RecordProblem(int record, const char* what) {
  char text[120];
  std::snprintf(text, sizeof text, "glyph record %d %s", record, what);
  return text;
}

// The pairs after the box: coordinates, or " R" to lift the pen.
void ReadStrokes(const std::string& pairs, Glyph* glyph) {
  std::vector<FontPoint> stroke;
  // Each pair is one point, each character counted from 'R': "KP" is (-7, -2). An odd last
  // character is ignored.
  for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
    if (pairs[i] == ' ' && pairs[i + 1] == kOrigin) {
      if (!stroke.empty()) glyph->strokes.push_back(stroke);
      stroke.clear();
      continue;
    }
    stroke.push_back(
        {static_cast<double>(pairs[i] - kOrigin), static_cast<double>(pairs[i + 1] - kOrigin)});
  }
  if (!stroke.empty()) glyph->strokes.push_back(stroke);
}

// One record from its first line on, taking further lines while its pairs run on.
std::string ReadRecord(std::istream& in, const std::string& first, int record, Glyph* glyph) {
  // Eight header columns plus at least the two characters of the box.
  if (first.size() < kNumberColumns + kCountColumns + 2)
    return RecordProblem(record, "is cut short");
  int count = 0;
  if (std::sscanf(first.substr(kNumberColumns, kCountColumns).c_str(), "%d", &count) != 1 ||
      count < 1)
    return RecordProblem(record, "has no count of coordinate pairs");
  std::string data = first.substr(kNumberColumns + kCountColumns);
  std::string more;
  // The count includes the box pair, so a record needs 2 * count characters; shorter records take
  // whole further lines until they have them.
  while (data.size() < 2 * static_cast<std::size_t>(count) && std::getline(in, more)) {
    if (!more.empty() && more.back() == '\r') more.pop_back();
    data += more;
  }
  if (data.size() < 2 * static_cast<std::size_t>(count))
    return RecordProblem(record, "is cut short");
  // Spaces after the counted pairs are allowed; anything else means the count and the data
  // disagree.
  if (data.find_first_not_of(' ', 2 * static_cast<std::size_t>(count)) != std::string::npos)
    return RecordProblem(record, "runs past its count of coordinate pairs");
  data.resize(2 * static_cast<std::size_t>(count));
  for (char c : data)
    if (!Printable(c)) return RecordProblem(record, "holds a character that is not a coordinate");
  // The first pair is the box, so a pen lift there leaves no left and right edge.
  if (data[0] == ' ' && data[1] == kOrigin) return RecordProblem(record, "has no box");
  glyph->left = data[0] - kOrigin;
  glyph->right = data[1] - kOrigin;
  if (glyph->right < glyph->left) return RecordProblem(record, "has a box narrower than nothing");
  ReadStrokes(data.substr(2), glyph);
  return "";
}

}  // namespace

std::string ParseFont(const std::string& text, std::vector<Glyph>* glyphs) {
  glyphs->clear();
  std::istringstream in(text);
  std::string line;
  // Blank lines are skipped. Records after the 95th are never read, and the record number in
  // messages is 1-based.
  while (static_cast<int>(glyphs->size()) < kGlyphs && std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find_first_not_of(' ') == std::string::npos) continue;
    Glyph glyph;
    const std::string why = ReadRecord(in, line, static_cast<int>(glyphs->size()) + 1, &glyph);
    if (!why.empty()) return why;
    // The character comes from the record's position, not from its number columns, which are never
    // parsed.
    glyph.code = static_cast<char32_t>(kFirstGlyph + static_cast<int>(glyphs->size()));
    glyphs->push_back(glyph);
  }
  if (static_cast<int>(glyphs->size()) < kGlyphs) return "has fewer than the 95 glyphs ' ' to '~'";
  return "";
}

std::string ReadFontFile(const std::string& path, std::size_t most, FontParser parse,
                         std::vector<Glyph>* glyphs) {
  std::vector<unsigned char> bytes;
  const std::string why = ReadRegularFile(path.c_str(), most, "a font", &bytes);
  if (!why.empty()) return why;
  // The parser is a parameter, so ReadFontFile can run any FontParser on the file's bytes.
  return parse(std::string(bytes.begin(), bytes.end()), glyphs);
}

std::string ReadFont(const std::string& path, std::vector<Glyph>* glyphs) {
  return ReadFontFile(path, kMostFontBytes, ParseFont, glyphs);
}

bool IsDot(const std::vector<FontPoint>& stroke) {
  const auto [left, right] = std::minmax_element(
      stroke.begin(), stroke.end(), [](FontPoint a, FontPoint b) { return a.x < b.x; });
  const auto [top, bottom] = std::minmax_element(
      stroke.begin(), stroke.end(), [](FontPoint a, FontPoint b) { return a.y < b.y; });
  // A stroke is a dot when both the width and the height of its bounding box are at most kDotSize:
  // points from x 3 to 5 and y 1 to 2 make a dot.
  return right->x - left->x <= kDotSize && bottom->y - top->y <= kDotSize;
}
