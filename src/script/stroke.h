// The stroke: stamps the ball along one cubic Bezier curve while the screen scrolls left like
// a paper strip, spread over the curve's time when paced, and at the start of each curve takes
// the user's requests: the screenshot and stop on the first mouse-button press, or a stop.
#pragma once

#include <allegro.h>

extern int t;         // stamps made since the current word began
extern BITMAP* ball;  // the sprite stamped along the curves

constexpr int kSamples = 140;  // points sampled on every curve of the script, whatever its length
constexpr int kSampleRoom = 200;     // the most samples a curve can have: its buffers' size
constexpr int kStampsPerScroll = 2;  // the strip moves one pixel every this many stamps

// points: x0, y0, x1, y1, x2, y2, x3, y3 (start, first control, second control, end). The
// script's curves take kSamples; others from 1 to kSampleRoom, a multiple of kStampsPerScroll
// keeping each scroll at the same stamp of every curve of a word.
void Bezier(const int points[8], int samples = kSamples);

// The strip's moves since the program began, one every kStampsPerScroll stamps: at the scale k the
// strip has moved StripMoved(stripmoves) pixels.
extern long long stripmoves;
