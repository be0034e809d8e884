// For the benchmark: when INKSTRIP_TRACE names a file, the times at which curves begin and, paced,
// stamps are drawn are kept in memory and written there at the end, one "c NS" or "s NS" a line
// (nanoseconds on the monotonic clock). Without it nothing is kept and the mode is left as it is.
#pragma once

#include <string>
#include <vector>

#include "mode.h"

// One run's trace: what it noted, where it goes, and the mode whose steps it notes.
struct Trace {
  struct Mark {
    char kind;  // 'c' a curve begins, 's' a stamp drawn
    long long ns;
  };
  std::vector<Mark> marks;
  std::string path;  // empty: not traced
  Mode under;
};

// The given mode with its curve starts and paced stamps noted in trace on their way to its own;
// the trace must outlast the run in the mode returned.
Mode Traced(const Mode& under, Trace* trace);

// Writes what was noted, once; called as the program ends normally.
void EndTrace(Trace* trace);
