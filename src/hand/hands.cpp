// The installed hands found by name, read whatever their format, and listed.
#include "hands.h"

#include <dirent.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "safesave.h"
#include "svgfont.h"

namespace {

// The Hershey faces a person might write in: the scripts and the plain, Roman and italic faces
// of the Latin alphabet ("scripts" is the default hand), and the plain Greek one.
constexpr const char* kHersheyHands[] = {
    "scripts", "scriptc", "cursive", "futural", "futuram",   "rowmans",   "rowmand",   "rowmant",
    "timesr",  "timesi",  "timesrb", "timesib", "gothiceng", "gothicger", "gothicita", "greeks"};
// Hershey's plain Greek face keeps its letters in the Latin letters' places, in the Greek
// alphabet's order: a to x draw α to ω, A to X Α to Ω. It has no final sigma, whose place (the
// capitals' an unassigned one) follows ρ, and nothing at y and z.
constexpr const char* kGreekFace = "/greeks.jhf";  // as a path ends
constexpr int kGreekLetters = 24;
constexpr int kBeforeSigma = 17;  // α to ρ
// A letter joins its neighbours when its first stroke begins this near its left edge and its
// last ends this near its right, in the hand's units. In a joined hand a quarter of the lower
// case or more do (EMS Allure 7 of 26, Hershey's scripts 16); in a print hand three at most.
constexpr double kJoinReach = 1.5;
constexpr double kJoinedShare = 0.25;

std::vector<HandFile> SvgFontsIn(const std::string& folder) {
  std::vector<HandFile> found;
  if (DIR* dir = opendir(folder.c_str())) {
    while (const dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      if (EndsWith(name, ".svg") && name[0] != '.')
        found.push_back({name.substr(0, name.size() - 4), folder + "/" + name});
    }
    closedir(dir);
  }
  std::sort(found.begin(), found.end(),
            [](const HandFile& a, const HandFile& b) { return a.name < b.name; });
  return found;
}

// A Hershey face brought to the hand's x-height, measured from its 'x', about the baseline.
void ToHandUnits(std::vector<Glyph>* glyphs) {
  double top = kFontBaseline;
  for (const auto& stroke : (*glyphs)['x' - kFirstGlyph].strokes)
    for (FontPoint p : stroke) top = std::min(top, p.y);
  if (top >= kFontBaseline) return;
  const double scale = kFontXHeight / (kFontBaseline - top);
  if (scale == 1) return;
  for (Glyph& g : *glyphs) {
    g.left *= scale, g.right *= scale;
    for (auto& stroke : g.strokes)
      for (FontPoint& p : stroke) p.x *= scale, p.y = kFontBaseline + (p.y - kFontBaseline) * scale;
  }
}

// The Greek face's letters moved from the Latin places to the Greek letters they draw, where
// text finds them; the Latin letters it then lacks are left out of the writing, as any are.
void ToGreek(std::vector<Glyph>* glyphs) {
  for (const auto& [latin, greek] : {std::pair{'a', U'α'}, std::pair{'A', U'Α'}}) {
    for (int k = 0; k <= 'z' - 'a'; ++k) {
      const std::size_t at = static_cast<std::size_t>(latin + k - kFirstGlyph);
      Glyph letter = (*glyphs)[at];
      (*glyphs)[at] = Glyph();
      if (k >= kGreekLetters) continue;
      letter.code = greek + static_cast<char32_t>(k + (k >= kBeforeSigma));
      glyphs->push_back(letter);
    }
  }
}

// Whether enough lower-case letters begin at their left edge and end at their right, where the
// next one begins.
bool Joined(const std::vector<Glyph>& glyphs) {
  int letters = 0, joining = 0;
  for (char c = 'a'; c <= 'z'; ++c) {
    const Glyph& g = glyphs[static_cast<std::size_t>(c - kFirstGlyph)];
    if (g.strokes.empty()) continue;
    ++letters;
    joining += g.strokes.front().front().x - g.left <= kJoinReach &&
               std::fabs(g.strokes.back().back().x - g.right) <= kJoinReach;
  }
  return letters > 0 && joining >= kJoinedShare * letters;
}

bool Has(const std::vector<Glyph>& glyphs, char32_t c) {
  return std::any_of(glyphs.begin(), glyphs.end(),
                     [c](const Glyph& g) { return g.code == c && !g.strokes.empty(); });
}

}  // namespace

std::vector<HandFile> InstalledHands() {
  std::vector<HandFile> hands;
  for (const char* name : kHersheyHands)
    hands.push_back({name, std::string(kHersheyFolder) + "/" + name + ".jhf"});
  for (const HandFile& h : SvgFontsIn(kInkscapeFonts)) hands.push_back(h);
  if (const char* home = std::getenv("HOME"); home && *home)
    for (const HandFile& h : SvgFontsIn(std::string(home) + "/" + kOwnFonts)) hands.push_back(h);
  return hands;
}

std::string HandPath(const std::string& given) {
  if (given.find('/') != std::string::npos || EndsWith(given, ".svg") || EndsWith(given, ".jhf"))
    return given;
  for (const HandFile& h : InstalledHands())
    if (h.name == given) return h.path;
  return "";
}

std::string ReadHand(const std::string& path, std::vector<Glyph>* glyphs) {
  const bool hershey = EndsWith(path, ".jhf");
  const std::string why = hershey ? ReadFont(path, glyphs) : ReadSvgFont(path, glyphs);
  if (!why.empty()) return why;
  if (hershey) ToHandUnits(glyphs);
  if (EndsWith("/" + path, kGreekFace)) ToGreek(glyphs);
  const bool joins = Joined(*glyphs);
  for (Glyph& g : *glyphs) g.joins = joins;
  return "";
}

std::string ScriptsOf(const std::vector<Glyph>& glyphs) {
  std::string scripts;
  const std::pair<const char*, char32_t> kScripts[] = {
      {"Latin", U'a'}, {"Greek", U'α'}, {"Cyrillic", U'а'}};
  for (const auto& [name, letter] : kScripts)
    if (Has(glyphs, letter)) scripts += (scripts.empty() ? "" : ", ") + std::string(name);
  return scripts;
}

std::string HandList() {
  std::string list;
  for (const HandFile& h : InstalledHands()) {
    std::vector<Glyph> glyphs;
    if (!ReadHand(h.path, &glyphs).empty()) continue;
    list += h.name + "\t" + ScriptsOf(glyphs) + "\n";
  }
  return list;
}
