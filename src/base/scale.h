// The drawing's scale: the default run writes the 1024x768 strip pixel for pixel; the scaled
// modes and a recording at another size write the same strip k times as large, one pixel of
// their screen one pixel of drawing, with k kept as an exact ratio so that it adds up over a pass.
#pragma once

extern int drawnw, drawnh;    // the size of the screen the strip is drawn on, pixels
extern int scaleby, scaleof;  // k = scaleby / scaleof: 1 / 1 unless a size was asked for

// k, and the drawn size, for the largest strip of the default's shape that fits in w x h: its
// height fills h where w is wide enough, else its width fills w. Both must be at least 1.
void ScaleToFit(int w, int h);

// Back to the default: k = 1 on 1024x768.
void Unscale();

bool Unscaled();

// A length of the default strip at k, from units that many to a pixel, rounded to the nearest.
int ScaledPixels(long long units, int perpixel = 1);

// A length drawn at k as a length of the default strip, rounded to the nearest pixel.
int UnscaledPixels(int pixels);

// The pixels the strip has moved after that many of its moves: k each, rounded down as a whole.
long long StripMoved(long long moves);
