// A recording's progress, for a user watching a terminal: how far through the pass and the
// frames, and the time left at the rate so far, in place with carriage returns.
#include "progress.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "spool.h"

namespace {

constexpr double kLeastFractionForEstimate = 0.01;  // before this, the time left is a guess
constexpr double kMostShownFraction = 0.99;         // an estimated total may fall short
constexpr int kSecondsAMinute = 60;

// A terminal that takes no more is no reason to stop recording: what it refuses is let go.
void Put(int fd, const std::string& text) { WriteAll(fd, text.data(), text.size()); }

std::string Duration(double seconds) {
  const long whole = std::lround(std::max(1.0, seconds));
  if (whole < kSecondsAMinute) return std::to_string(whole) + " s";
  return std::to_string(whole / kSecondsAMinute) + " min " +
         std::to_string(whole % kSecondsAMinute) + " s";
}

}  // namespace

Progress StartProgress(int fd) {
  Progress progress;
  if (isatty(fd)) progress.fd = fd;
  progress.start = ProgressClock::now();
  return progress;
}

std::string ProgressLine(double fraction, long long frames, double seconds) {
  std::string line = "recording: ";
  if (fraction >= 0) {
    const double shown = std::min(fraction, kMostShownFraction);
    line += std::to_string(static_cast<int>(shown * 100)) + "%, ";
  }
  line += std::to_string(frames) + " frames";
  if (fraction >= kLeastFractionForEstimate && fraction < 1)
    line += ", about " + Duration(seconds * (1 - fraction) / fraction) + " left";
  else if (fraction < 0)
    line += " in " + Duration(seconds);
  return line;
}

void ShowProgress(Progress* progress, double done, double total, long long frames) {
  if (progress->fd < 0) return;
  const ProgressClock::time_point now = ProgressClock::now();
  if (now - progress->start < kProgressEvery || now - progress->shown < kProgressEvery) return;
  progress->shown = now;
  const double seconds = std::chrono::duration<double>(now - progress->start).count();
  // Erased to the line's end, so that a shorter line leaves nothing of a longer one.
  Put(progress->fd,
      "\rinkstrip: " + ProgressLine(total > 0 ? done / total : -1, frames, seconds) + "\x1b[K");
  progress->showing = true;
}

void SayWaiting(const Progress& progress, const std::string& what) {
  if (progress.fd >= 0) Put(progress.fd, "inkstrip: " + what + "\n");
}

void EndProgress(Progress* progress) {
  if (progress->showing) Put(progress->fd, "\r\x1b[K");
  progress->showing = false;
}
