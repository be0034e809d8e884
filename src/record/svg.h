// A pass as a self-playing SVG: the pen's curves as the cubic Bezier paths it followed, each line
// of the pen drawn on by a SMIL animation of its dash, the strip moving left beneath them, on a
// loop that holds the finished writing, with no script, so that it plays inside an <img>.
#pragma once

#include <string>
#include <vector>

#include "colour.h"

// One curve of the pen: where its centre went on the strip (start, two controls, end, in
// pixels of the drawing), and when, in seconds of the pass.
struct SvgCurve {
  double p[8] = {};
  int samples = 1;   // its stamps, at even steps of the curve's parameter
  double start = 0;  // the moment of its first stamp
  double end = 0;    // the moment after its last one: its stamps are spread evenly up to here
};

// How far the strip had moved left at a moment of the pass, in pixels.
struct SvgMoment {
  double seconds = 0, moved = 0;
};

struct SvgPass {
  int width = 0, height = 0;   // the picture, the view box: the strip's
  int shownw = 0, shownh = 0;  // the size it is shown at
  double pen = 1;              // the line's width: the pen's, as drawn
  Colour ink;
  bool transparent = false;  // no paper
  Colour paper;
  std::vector<SvgCurve> curves;  // in the order they were drawn
  std::vector<SvgMoment> strip;  // in the order of their moments, from the start
  double end = 0;                // the pass's end; the writing is then held
  double hold = 1;               // seconds
};

// The whole document.
std::string SvgDocument(const SvgPass& pass);

// The lines of the pen it draws: the curves joined end to start, those that add no ink left out.
int SvgLines(const SvgPass& pass);
