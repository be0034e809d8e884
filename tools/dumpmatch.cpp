// Says which curve of which pass a screenshot of the default run shows, by writing the passes on
// a memory screen and comparing it, before every curve, with the screenshot: a screenshot from
// the real display is exact when it matches one of them to the pixel. A screenshot of another
// size is one of a full screen at its own scale: the passes are drawn at that size and scale, in
// smooth ink as a scaled screen draws.
// A GIF of smooth ink holds its colours only as near as its palette allows: NEAR lets each
// channel of a pixel be that far off.
// --smooth draws in smooth ink at 1024x768 too, as --windowed --fit does.
// Usage: dumpmatch [--smooth] BALL.bmp DUMP.bmp [PASSES [NEAR]]   (default 20 passes, 0; status
// 1 if none matches)
#include <allegro.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "main3.h"
#include "mode.h"
#include "penscale.h"
#include "scale.h"
#include "stroke.h"

namespace {

constexpr int kDefaultPasses = 20;

// Whether two pixels are the same colour, each channel no further off than near; a file keeps
// no coverage of smooth ink.
bool Near(std::uint32_t a, std::uint32_t b, int near) {
  for (int shift = 0; shift < 24; shift += 8) {
    const int d = static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF);
    if (d > near || d < -near) return false;
  }
  return true;
}

// The screen as the dump holds it, pixel by pixel.
bool SameScreen(BITMAP* a, BITMAP* dump, int near) {
  for (int row = 0; row < a->h; ++row) {
    const auto* drawn = reinterpret_cast<const std::uint32_t*>(a->line[row]);
    const auto* saved = reinterpret_cast<const std::uint32_t*>(dump->line[row]);
    for (int col = 0; col < a->w; ++col)
      if (!Near(drawn[col], saved[col], near)) return false;
  }
  return true;
}

// Curves are numbered from 1 within the pass; 0 is the screen at the end of the pass.
bool Find(BITMAP* dump, int passes, int near, int* pass, int* curve) {
  for (*pass = 1; *pass <= passes; ++*pass) {
    *curve = 0;
    for (int word = 0; word < 2; ++word) {
      BeginWord(word);
      for (int i = 0; i < CommandsIn(word); ++i) {
        ++*curve;
        if (SameScreen(screen, dump, near)) return true;
        RunCommand(word, i);
      }
    }
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  const bool smooth = argc > 1 && std::string(argv[1]) == "--smooth";
  if (smooth) --argc, ++argv;
  const int passes = argc >= 4 ? std::atoi(argv[3]) : kDefaultPasses;
  const int near = argc == 5 ? std::atoi(argv[4]) : 0;
  if (argc < 3 || argc > 5 || passes < 1 || near < 0) {
    std::fprintf(stderr, "usage: dumpmatch [--smooth] BALL.bmp DUMP.bmp [PASSES [NEAR]]\n");
    return 2;
  }
  install_allegro(SYSTEM_NONE, &errno, atexit);
  set_color_depth(32);
  set_color_conversion(COLORCONV_TOTAL);
  BITMAP* dump = load_bitmap(argv[2], nullptr);
  if (dump) ScaleToFit(dump->w, dump->h);
  InkPen ink;
  ball = PenAtScale(load_bitmap(argv[1], nullptr), &ink);
  if (!ball || !dump) {
    std::fprintf(stderr, "dumpmatch: cannot read %s or %s\n", argv[1], argv[2]);
    return 2;
  }
  screen = create_bitmap(drawing.w, drawing.h);
  clear_to_color(screen, 0);
  int pass = 0, curve = 0;
  Mode run;
  run.ink = smooth || !Unscaled() ? &ink : nullptr;
  bool found = false;
  RunIn(run, [&] { found = Find(dump, passes, near, &pass, &curve); });
  if (found)
    std::printf("dumpmatch: the screen before curve %d, first seen in pass %d\n", curve, pass);
  else
    std::printf("dumpmatch: no match in the first %d passes\n", passes);
  destroy_bitmap(screen);
  destroy_bitmap(dump);
  destroy_bitmap(ball);
  return found ? 0 : 1;
}
