// The benchmark's trace: the mode it wraps still does its own steps, and each trace holds the
// steps of its own run only.
#include "trace.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "mode.h"
#include "pacing.h"
#include "stand.h"
#include "stroke.h"

namespace {

using TraceTest = Stand;

int curves = 0, stamps = 0, scrolls = 0;
int own = 0;        // the traced mode's context
int elsewhere = 0;  // hooks given another context than their mode's

// How many lines of the trace file begin with kind.
int Noted(char kind) {
  std::ifstream in("trace");
  int n = 0;
  for (std::string line; std::getline(in, line);) n += !line.empty() && line[0] == kind;
  return n;
}

// Two paced curves, traced twice over: a traced screen is shown as an untraced one, each of its
// hooks given its own context, noted or not, and the second trace is not the first's with its own
// added.
TEST_F(TraceTest, ATracedModeDoesItsOwnStepsAndEachTraceHoldsItsOwnRun) {
  Mode shown;
  shown.context = &own;
  shown.curvestart = [](void* c, const int*, int) { ++curves, elsewhere += c != &own; };
  shown.stampdrawn = [](void* c) { ++stamps, elsewhere += c != &own; };
  shown.scroll = [](void* c, int) { ++scrolls, elsewhere += c != &own; };
  const int spot[8] = {500, 300, 500, 300, 500, 300, 500, 300};
  Pace pace = PaceOf(10000);
  shown.pace = &pace;
  setenv("INKSTRIP_TRACE", "trace", 1);
  for (int run = 0; run < 2; ++run) {
    curves = stamps = scrolls = elsewhere = 0;
    Trace trace;
    RunIn(Traced(shown, &trace), [&spot] {
      Bezier(spot);
      Bezier(spot);
    });
    EndTrace(&trace);
    EXPECT_EQ(curves, 2) << run;
    EXPECT_EQ(stamps, 2 * kSamples) << run;
    EXPECT_EQ(scrolls, 2 * kSamples / kStampsPerScroll) << run;
    EXPECT_EQ(elsewhere, 0) << run;
    EXPECT_EQ(Noted('c'), 2) << run;
    EXPECT_EQ(Noted('s'), 2 * kSamples) << run;
  }
  unsetenv("INKSTRIP_TRACE");
}

}  // namespace
