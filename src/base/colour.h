// The user's colours: "#rrggbb" or CSS's short "#rgb", or one of the CSS named colours in any case.
#pragma once

#include <string>

struct Colour {
  int r = 0, g = 0, b = 0;  // 0 to 255 each
};

constexpr bool operator==(Colour a, Colour b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// The colour text names, if it is "#" and six or three hexadecimal digits or a CSS colour name.
bool ReadColour(const std::string& text, Colour* colour);
