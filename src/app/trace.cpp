// The benchmark's trace: times noted at the steps of the mode's stroke, which go on to the mode's
// own, so a traced run draws and shows exactly as an untraced one.
#include "trace.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "say.h"

namespace {

long long Now() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void OnCurve(void* context, const int points[8], int samples) {
  Trace* trace = static_cast<Trace*>(context);
  trace->marks.push_back({'c', Now()});
  const Mode& under = trace->under;
  if (under.curvestart) under.curvestart(under.context, points, samples);
}

void OnStamp(void* context) {
  Trace* trace = static_cast<Trace*>(context);
  trace->marks.push_back({'s', Now()});
  const Mode& under = trace->under;
  if (under.stampdrawn) under.stampdrawn(under.context);
}

// The steps not noted go on to the mode's own hooks unchanged, with the mode's own context.
const Mode& Under(void* context) { return static_cast<Trace*>(context)->under; }

void Poll(void* context) { Under(context).requestpoll(Under(context).context); }
void Press(void* context) { Under(context).pressstart(Under(context).context); }
void Made(void* context) { Under(context).stampmade(Under(context).context); }
void Inked(void* context, int x, int y, int w, int h) {
  Under(context).inked(Under(context).context, x, y, w, h);
}
void Scroll(void* context, int pixels) { Under(context).scroll(Under(context).context, pixels); }
void Rest(void* context, double seconds) { Under(context).rest(Under(context).context, seconds); }

// A hook the mode leaves empty stays empty, as an empty scroll or rest does something of its own.
void PassOn(const Mode& under, Mode* traced) {
  traced->requestpoll = under.requestpoll ? Poll : nullptr;
  traced->pressstart = under.pressstart ? Press : nullptr;
  traced->stampmade = under.stampmade ? Made : nullptr;
  traced->inked = under.inked ? Inked : nullptr;
  traced->scroll = under.scroll ? Scroll : nullptr;
  traced->rest = under.rest ? Rest : nullptr;
}

}  // namespace

Mode Traced(const Mode& under, Trace* trace) {
  const char* named = std::getenv("INKSTRIP_TRACE");
  if (!named || !*named) return under;
  trace->path = named;
  trace->marks.clear();
  trace->marks.reserve(1 << 20);
  trace->under = under;
  Mode traced = under;
  traced.context = trace;
  PassOn(under, &traced);
  traced.curvestart = OnCurve;
  traced.stampdrawn = OnStamp;
  return traced;
}

void EndTrace(Trace* trace) {
  if (trace->path.empty()) return;
  std::FILE* f = std::fopen(trace->path.c_str(), "w");
  if (!f) {
    Say("cannot write the trace " + Quoted(trace->path), "it could not be opened");
    return;
  }
  for (const Trace::Mark& m : trace->marks) std::fprintf(f, "%c %lld\n", m.kind, m.ns);
  if (std::fclose(f) != 0) Say("cannot write the trace " + Quoted(trace->path), "the write failed");
  trace->path.clear();
}
