// The hands the words can be written in: the Hershey faces of hershey-fonts-data, the SVG fonts
// Inkscape ships and the user's own, each found by name or read from a file given by --font.
#pragma once

#include <string>
#include <vector>

#include "font.h"

constexpr const char* kInkscapeFonts = "/usr/share/inkscape/extensions/svg_fonts";
constexpr const char* kHersheyFolder = "/usr/share/hershey-fonts";
constexpr const char* kOwnFonts = ".local/share/inkstrip/fonts";  // under $HOME

struct HandFile {
  std::string name, path;
};

// The hands installed, in order: the Hershey faces, then the SVG fonts of Inkscape's folder and
// of ~/.local/share/inkstrip/fonts, each by its file's name without .svg.
std::vector<HandFile> InstalledHands();

// The file --font's value stands for: itself when it names a file (it holds a '/' or ends in
// .svg or .jhf), else the installed hand of that name, or "" when there is none.
std::string HandPath(const std::string& given);

// Reads the hand at path, Hershey .jhf or SVG font, into glyphs in the hand's units (the
// x-height 9 units, the baseline at y = 9), marking whether its letters join; Hershey's Greek
// face gets its letters at the Greek characters they draw. Returns "" or what is wrong.
std::string ReadHand(const std::string& path, std::vector<Glyph>* glyphs);

// The scripts a hand writes in: "Latin", "Latin, Greek", or "" when none.
std::string ScriptsOf(const std::vector<Glyph>& glyphs);

// The lines --list-fonts prints: each hand's name and the scripts it writes.
std::string HandList();
