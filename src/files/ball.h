// The ink ball drawn rather than read: a shaded sphere on the mask colour, at any size and in any
// ink. ball4.bmp is this ball at 18 pixels; a screen of another scale draws it at its own size.
#pragma once

#include <allegro.h>

#include "colour.h"
#include "inkpen.h"

constexpr int kBallSize = 18;  // pixels across, and down, of ball4.bmp

constexpr Colour kBallMask = {255, 0, 255};  // the library's mask colour: shows what is under it
constexpr Colour kBallInk = {40, 110, 230};  // red, green, blue of the lit ink

// The colour of pixel (px, py) of a ball size pixels across: the mask outside the disc.
Colour BallPixel(int px, int py, int size, Colour ink = kBallInk);

// A new 32-bit sprite of the ball size pixels across, or nullptr if it cannot be made.
BITMAP* DrawBall(int size, Colour ink = kBallInk);

// The ball as smooth ink, size pixels across: its edge covers the rim's pixels in part; shaded
// as the sprite is inside the rim, or flat in the ink alone.
InkPen InkBall(int size, Colour ink = kBallInk, bool shaded = true);
