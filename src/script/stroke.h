// The stroke: stamps the ball along one cubic Bezier curve while the screen scrolls left like
// a paper strip, spread over the curve's time when paced, and at the start of each curve takes
// the user's requests: the screenshot and stop on the first mouse-button press, or a stop.
#pragma once

#include <allegro.h>

extern int t;         // stamps made since the current word began
extern int held;      // of the word's every second stamp, those at which the strip stood still
extern BITMAP* ball;  // the sprite stamped along the curves
extern int paper;     // the strip's colour, a colour of the screen: black unless the user chose one

constexpr int kSamples = 140;  // points sampled on every curve of the script, whatever its length
constexpr int kSampleRoom = 200;     // the most samples a curve can have: its buffers' size
constexpr int kStampsPerScroll = 2;  // the strip moves one pixel every this many stamps

// How far the strip has moved since the current word began, in pixels of the default strip: its
// stamps are drawn this far left of their curves' points, k times as far at the scale k.
inline int Moved() { return t / kStampsPerScroll - held; }

// points: x0, y0, x1, y1, x2, y2, x3, y3 (start, first control, second control, end). The
// script's curves take kSamples; others from 1 to kSampleRoom, a multiple of kStampsPerScroll
// keeping each scroll at the same stamp of every curve of a word. Of the curve's scrolls, hold
// are left out, spread evenly, so that dense writing needs not move the strip further than it
// writes.
void Bezier(const int points[8], int samples = kSamples, int hold = 0);

// The strip's moves since the program began, one every kStampsPerScroll stamps but those held:
// at the scale k the strip has moved StripMoved(stripmoves) pixels.
extern long long stripmoves;

// The pen lifted for seconds, as between two pages: a recording's clock runs on with the screen
// as it stands, a display waits while taking the user's requests, and a request ends it at once.
// Whether it ran its time with no request.
bool Pause(double seconds);
