// What a run mode does at each step of the stroke, as one table: the live display, a scaled
// screen, a recording and the benchmark's trace each are one, put in force for a run and taken
// away after it in one place.
#pragma once

#include <functional>

#include "inkpen.h"
#include "pacing.h"

// In the order the stroke comes to them. An empty entry does nothing, except scroll, whose
// absence leaves Allegro's own copy of the screen (blit). Every hook is given the mode's context
// first, so that a run's state lives in a value of its own rather than at file scope.
struct Mode {
  // The run's own state, as the mode's maker gave it: passed to each hook, read by none else.
  void* context = nullptr;

  // Called whenever the requests are looked at: a display run by another library than Allegro
  // raises the request flags from its own events here.
  void (*requestpoll)(void* context) = nullptr;

  // Called once, at the curve start where a mouse press is first seen, after escape is raised
  // and before anything else is drawn: the shell saves the screenshot here.
  void (*pressstart)(void* context) = nullptr;

  // Called at the start of every curve that is drawn, with its points and samples: a recording
  // takes its frames here.
  void (*curvestart)(void* context, const int points[8], int samples) = nullptr;

  // Called after every stamp, paced or not, once it is on the screen: a recording of video
  // takes its frames here, at the moments they fall between two stamps.
  void (*stampmade)(void* context) = nullptr;

  // Called in a paced run after every stamp, before the wait for the next one: a screen that is
  // shown by our own code rather than Allegro's shows the pen moving here.
  void (*stampdrawn)(void* context) = nullptr;

  // The pen as smooth ink, for a run whose edges are blended: every stamp is drawn with it over
  // what is under it, and more go between the samples, close enough for the outline to run
  // smooth. None: the sprite ball itself, its pixels as they are (draw_sprite).
  const InkPen* ink = nullptr;

  // Called after each smooth stamp with the rectangle it drew on (x, y, w, h), a drawing made
  // past the screen's own functions: a scaled screen shows it.
  void (*inked)(void* context, int x, int y, int w, int h) = nullptr;

  // Moves the screen that many pixels left in place of the copy, leaving the same pixels, with
  // paper in the columns at the right (those before the move are already paper): a memory
  // screen that is a window onto a wider sheet moves the window instead.
  void (*scroll)(void* context, int pixels) = nullptr;

  // Called when the pen rests, lifted, for that long: a recording lets its clock run on that far
  // with the screen as it stands. Without it the run waits that long, taking requests meanwhile.
  void (*rest)(void* context, double seconds) = nullptr;

  // The paper stands still, as a page does: no scroll, and no stamp pulled left after it.
  bool still = false;

  // The run's schedule, which the stroke keeps to curve by curve: none, as fast as it can.
  Pace* pace = nullptr;
};

// The mode in force; empty until a run puts one in.
extern Mode mode;

// Runs work in the given mode, then puts back the one that was in force, however work ends.
void RunIn(const Mode& given, const std::function<void()>& work);
