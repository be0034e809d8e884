// The drawing's scale: the default run writes the 1024x768 strip pixel for pixel; the scaled
// modes and a recording at another size write the same strip k times as large on a screen of
// their own size, one pixel of it one pixel of drawing, with k kept as an exact ratio so that it
// adds up over a pass.
#pragma once

// The screen the strip is drawn on, and k.
struct Drawing {
  int w, h;    // the size of the screen, pixels
  int by, of;  // k = by / of: 1 / 1 unless a size was asked for
};
extern Drawing drawing;

// A screen of w x h, both at least 1, with k that of the largest strip of the default's shape
// that fits in it: its height fills h where w is wide enough, else its width fills w. The strip
// runs across the whole width, its band of writing centred top to bottom.
void ScaleToFit(int w, int h);

// Where the default strip's top left corner stands on the drawn screen: its right edge on the
// screen's, so that the writing enters where it does at 1024x768 and crosses the whole width,
// and its 768 rows in the middle. 0, 0 unscaled.
int StripLeft();
int StripTop();

// Back to the default: k = 1 on 1024x768.
void Unscale();

bool Unscaled();

// A length of the default strip at k, from units that many to a pixel, rounded to the nearest.
int ScaledPixels(long long units, int perpixel = 1);

// A length drawn at k as a length of the default strip, rounded to the nearest pixel.
int UnscaledPixels(int pixels);

// The pixels the strip has moved after that many of its moves: k each, rounded down as a whole.
long long StripMoved(long long moves);
