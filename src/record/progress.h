// A long recording's progress on a terminal: one line on standard error, rewritten in place a few
// times a second at most and cleared at the end; nothing at all when it is not a terminal.
#pragma once

#include <chrono>
#include <string>

using ProgressClock = std::chrono::steady_clock;
constexpr auto kProgressEvery = std::chrono::milliseconds(250);  // between two showings at least

struct Progress {
  int fd = -1;  // the terminal written to; -1: none
  ProgressClock::time_point start, shown;
  bool showing = false;  // a line stands on the terminal, to be cleared
};

// Progress on fd when it is a terminal, else none.
Progress StartProgress(int fd);

// The line for a recording done this fraction of the way (below 0: not known), with this many
// frames made in this many seconds: "recording: 42%, 310 frames, about 1 min 5 s left".
std::string ProgressLine(double fraction, long long frames, double seconds);

// Shows how far the recording is, done of total (total 0: not known), unless it was shown less
// than kProgressEvery ago.
void ShowProgress(Progress* progress, double done, double total, long long frames);

// Says once, on the terminal only, what the recording waits for.
void SayWaiting(const Progress& progress, const std::string& what);

// Clears the line.
void EndProgress(Progress* progress);
