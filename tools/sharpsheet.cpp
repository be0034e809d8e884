// Draws the README's side-by-side picture of how sharp a scaled screen is: one part of the
// screen a press saves before curve 14, at 1024x768 pixel for pixel; the same part as a
// 3840x2160 display showed it when the 1024x768 strip was scaled up by repeating its pixels; and
// as --fit draws it there now, at the display's own scale, in smooth ink. Nothing is filmed: the
// passes are drawn on memory screens. Usage: sharpsheet BALL.bmp OUT.png
#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "main3.h"
#include "mode.h"
#include "penscale.h"
#include "safesave.h"
#include "scale.h"
#include "stroke.h"

namespace {

constexpr int kBeforeCurve = 14;                   // the curve the press comes before
constexpr int kPartX = 330, kPartY = 40;           // the part shown, on the 1024x768 screen:
constexpr int kPartW = 256, kPartH = 192;          // the tops of the l's of "Hello"
constexpr int kDisplayW = 3840, kDisplayH = 2160;  // the scaled screen's display
constexpr int kGrey = 64;                          // of 255, each of red, green and blue
constexpr int kGap = 16;  // pixels of grey between the parts, and below the small one

// The screen before curve kBeforeCurve of the first pass, drawn at the scale now in force.
BITMAP* ScreenBeforeTheCurve(BITMAP* pen) {
  screen = create_bitmap(drawing.w, drawing.h);
  clear_to_color(screen, 0);
  InkPen ink;
  ball = PenAtScale(pen, &ink);
  stripmoves = 0;
  Mode drawing;
  drawing.ink = Unscaled() ? nullptr : &ink;  // smooth ink, as a scaled screen draws
  RunIn(drawing, [] {
    int curve = 1;
    for (int word = 0; word < 2 && curve < kBeforeCurve; ++word) {
      BeginWord(word);
      for (int i = 0; i < CommandsIn(word) && curve < kBeforeCurve; ++i, ++curve)
        RunCommand(word, i);
    }
  });
  destroy_bitmap(ball);
  BITMAP* drawn = screen;
  screen = nullptr;
  return drawn;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: sharpsheet BALL.bmp OUT.png\n");
    return 2;
  }
  install_allegro(SYSTEM_NONE, &errno, atexit);
  set_color_depth(32);
  set_color_conversion(COLORCONV_TOTAL);
  BITMAP* small = load_bitmap(argv[1], nullptr);
  BITMAP* large = load_bitmap(argv[1], nullptr);
  if (!small || !large) {
    std::fprintf(stderr, "sharpsheet: cannot read %s\n", argv[1]);
    return 2;
  }
  BITMAP* unscaled = ScreenBeforeTheCurve(small);
  ScaleToFit(kDisplayW, kDisplayH);
  BITMAP* native = ScreenBeforeTheCurve(large);
  const int w = ScaledPixels(kPartW), h = ScaledPixels(kPartH);
  BITMAP* sheet = create_bitmap(kPartW + 2 * w + 2 * kGap, h);
  clear_to_color(sheet, makecol(kGrey, kGrey, kGrey));
  blit(unscaled, sheet, kPartX, kPartY, 0, 0, kPartW, kPartH);
  for (int y = 0; y < h; ++y)  // each pixel shown is the strip's pixel nearest its middle
    for (int x = 0; x < w; ++x)
      putpixel(sheet, kPartW + kGap + x, y,
               getpixel(unscaled, kPartX + (2 * x + 1) * drawing.of / (2 * drawing.by),
                        kPartY + (2 * y + 1) * drawing.of / (2 * drawing.by)));
  blit(native, sheet, StripLeft() + ScaledPixels(kPartX), StripTop() + ScaledPixels(kPartY),
       kPartW + w + 2 * kGap, 0, w, h);
  const bool saved = SaveBitmapWhole(argv[2], sheet);
  destroy_bitmap(sheet);
  destroy_bitmap(native);
  destroy_bitmap(unscaled);
  return saved ? 0 : 1;
}
