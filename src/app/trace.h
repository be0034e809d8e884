// For the benchmark: when INKSTRIP_TRACE names a file, the times at which curves begin and, paced,
// stamps are drawn are kept in memory and written there at the end, one "c NS" or "s NS" a line
// (nanoseconds on the monotonic clock). Without it nothing is kept and the mode is left as it is.
#pragma once

#include "mode.h"

// The given mode with its curve starts and paced stamps noted on their way to its own; what an
// earlier trace noted is dropped.
Mode Traced(const Mode& under);

// Writes what was noted, once; called as the program ends normally.
void EndTrace();
