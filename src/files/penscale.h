// The pen at the drawing's scale: the ball drawn afresh at its size there, and any other sprite
// resampled by pixman, its transparent pixels kept apart from its ink.
#pragma once

#include <allegro.h>

#include "inkpen.h"

// A new 32-bit sprite of w x h pixels (each at least 1) showing the whole of from, a 32-bit
// sprite; nullptr if it cannot be made. A pixel is ink where more than half of what it covers
// is ink, coloured by that ink alone, and the mask colour elsewhere.
BITMAP* ResampledSprite(BITMAP* from, int w, int h);

// The sprite from, a 32-bit sprite, as smooth ink of w x h pixels: resampled as above at every
// phase, its mask edge kept smooth. An empty pen if it cannot be made.
InkPen SpriteInk(BITMAP* from, int w, int h);

// Takes the pen and gives it back at the drawing's scale, as it is when unscaled: ball4.bmp's
// ball drawn afresh at its size, any other sprite resampled. nullptr, said why, when there is no
// memory for it; a null pen is given back as it is. With ink, the pen is also made there as
// smooth ink at that scale, whatever the scale.
BITMAP* PenAtScale(BITMAP* pen, InkPen* ink = nullptr);
