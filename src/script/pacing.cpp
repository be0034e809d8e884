// The schedule of a paced run: curve n is due at the first curve's time plus n intervals, so
// the time spent drawing and the naps' overruns do not add up into drift. A machine that falls
// far behind the schedule carries on from where it is rather than rushing to catch up.
#include "pacing.h"

#include <algorithm>
#include <thread>

namespace {

using Clock = PaceClock;

// How far behind a run may be and still catch up.
Clock::duration CatchUpBound(Clock::duration every) {
  return std::max<Clock::duration>(kCatchUpCurves * every, kCatchUpLeast);
}

}  // namespace

Pace PaceOf(double curves_per_second) {
  Pace pace;
  pace.interval = PaceInterval(curves_per_second);
  return pace;
}

Clock::duration PaceInterval(double curves_per_second) {
  if (curves_per_second <= 0) return Clock::duration{0};
  return std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(1.0 / curves_per_second));
}

bool SleepUntil(Clock::time_point when, bool (*wake)()) {
  for (Clock::time_point now = Clock::now(); now < when; now = Clock::now()) {
    if (wake()) return false;
    std::this_thread::sleep_for(std::min<Clock::duration>(when - now, kLookEvery));
  }
  return true;
}

void AwaitCurveTime(Pace* pace, bool (*wake)()) {
  if (!Paced(pace)) return;
  pace->due = NextDue(pace->due, pace->interval, Clock::now());
  SleepUntil(pace->due, wake);
}

bool Paced(const Pace* pace) { return pace && pace->interval != Clock::duration{0}; }

bool AwaitStampTime(const Pace& pace, int next, int samples, bool (*wake)()) {
  const Clock::time_point when = StampDue(pace.due, pace.interval, next, samples);
  const Clock::time_point end = pace.due + pace.interval;
  for (Clock::time_point now = Clock::now(); now < when; now = Clock::now()) {
    if (wake()) return false;
    std::this_thread::sleep_for(std::min<Clock::duration>(kLookBetweenStamps, end - now));
  }
  return true;
}

Clock::time_point NextDue(Clock::time_point last, Clock::duration every, Clock::time_point now) {
  if (last == Clock::time_point::min()) return now;
  const Clock::time_point next = last + every;
  return now - next > CatchUpBound(every) ? now : next;
}
