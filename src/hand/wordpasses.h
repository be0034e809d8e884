// The passes that write the user's own words: a text pass after pass, a program's words asked
// for again before each pass, or a live feed written line by line as it comes.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "feed.h"
#include "font.h"
#include "lettering.h"
#include "page.h"
#include "textprogram.h"

// A run of passes over the user's words, with all that one pass leaves to the next: made by the
// caller and kept while the passes run, so that no run inherits another's.
struct WordsRun {
  std::string text;        // the words, unless they come from a live feed
  Feed feed;               // the live feed, when its stream is open
  TextProgram program;     // when its command is set: run again before each later pass
  bool recording = false;  // a recording holds a feed's lines until it ends, without its waits
  HandStyle style;
  const std::vector<Glyph>* font = nullptr;

  Lettering hand;  // the hand that writes them
  bool firstpass = true;
  std::set<char32_t> named;  // the characters left out of the writing, each said once a run

  // Written on a still page instead, line after line, its lines aligned so and each finished page
  // held that long before it is turned.
  bool page = false;
  Align align = Align::kLeft;
  double hold = 1;
  Sheet sheet;
};

// Sets the words up, with the ball already the pen, and returns the pass that writes them. The
// run and its font must outlive the passes.
std::function<void()> WordsPass(WordsRun* run);
