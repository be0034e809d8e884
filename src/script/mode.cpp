// The mode in force, and the one place it is put in and taken away again.
#include "mode.h"

Mode mode;

namespace {

// Put back on the way out, so that a run that throws (memory running out part way) leaves no
// hook of its own behind for the next.
struct Restore {
  Mode before;
  ~Restore() { mode = before; }
};

}  // namespace

void RunIn(const Mode& given, const std::function<void()>& work) {
  Restore restore{mode};
  mode = given;
  work();
}
