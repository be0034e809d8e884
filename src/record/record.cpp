// The one recorder: runs the pass on the memory screen, keeps the pass's clock (stamps at 1400 a
// second, or curves at --pace with each curve's stamps spread evenly over its time), takes the
// frames a writer asks for, sized for the file, and puts the file in place whole or not at all.
#include "record.h"

#include <allegro.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <new>

#include "frames.h"
#include "geometry.h"
#include "main3.h"
#include "mode.h"
#include "safesave.h"
#include "say.h"
#include "scale.h"
#include "stopping.h"
#include "stroke.h"
#include "video.h"

namespace {

constexpr double kTimeSlack = 1e-9;  // seconds: a frame on a stamp's moment counts
constexpr int kAlphaOpaque = 0xFF;

// The recording under way.
struct Recorder {
  RecordPlan plan;
  const FrameWriter* writer = nullptr;
  FrameShape shape;
  std::string path;
  Pass pass;
  Frame frame;               // the screen as last taken
  bool changed = true;       // stamps since the frame was taken
  long long taken = 0;       // frames put
  long long stamps = 0;      // in the whole pass
  long long curves = 0;      // begun
  long long sinceframe = 0;  // stamps since the last frame, for a writer of curve starts
  int samples = 1, stampsincurve = 0;
  int error = 0;  // errno that ended it
};

Recorder rec;

// The one place a recording's size is chosen: the size the plan names, the memory screen drawn
// at its scale in the middle; or the screen's, or half of it.
FrameShape ShapeFor(const RecordPlan& plan) {
  FrameShape shape;
  shape.half = plan.half;
  shape.width = plan.width ? plan.width : plan.half ? kScreenW / 2 : kScreenW;
  shape.height = plan.height ? plan.height : plan.half ? kScreenH / 2 : kScreenH;
  shape.alpha = plan.transparent;
  shape.blended = plan.ink != nullptr;
  return shape;
}

// The moment of the next stamp, in seconds from the start of the pass.
double Now() {
  if (rec.plan.pace <= 0) return static_cast<double>(rec.stamps) / kStampsPerSecond;
  if (rec.curves == 0) return 0;
  return (static_cast<double>(rec.curves - 1) +
          static_cast<double>(rec.stampsincurve) / rec.samples) /
         rec.plan.pace;
}

// The frame's width before halving: half size halves the screen itself.
int FullWidth() { return rec.shape.half ? screen->w : rec.shape.width; }
int FullHeight() { return rec.shape.half ? screen->h : rec.shape.height; }

Pixel WithAlpha(Pixel p, int alpha) { return static_cast<Pixel>(alpha) << 24 | p; }

// At half size the fours lie on the strip, not on the screen: after an odd move they start one
// column in, the column past the right edge being the paper the strip brings in next. Ink then
// keeps its four as the strip moves, and a frame is the last one moved by whole pixels, which a
// video encoder follows exactly; fours fixed on the screen mixed every edge anew after each odd
// move, and the text's half-size WebM came to five times its size.
int StripPhase() { return static_cast<int>(StripMoved(stripmoves) % 2); }

// How much of a pixel the ink covers: smooth ink says so in the top byte; a sprite's own pixels
// leave it 0, and are wholly ink where not the black paper.
int Coverage(Pixel p) {
  const int a = static_cast<int>(p >> 24);
  return a > 0 ? a : (p & ~kCoverageBits) != 0 ? kAlphaOpaque : 0;
}

// The ink's own colour, out of its blend with the black it was drawn on, with its coverage as the
// alpha.
Pixel Unblended(Pixel p) {
  const int a = Coverage(p);
  if (a == 0) return 0;
  Pixel out = static_cast<Pixel>(a) << 24;
  for (int shift = 0; shift < 24; shift += 8) {
    const int c = static_cast<int>(p >> shift & 0xFF);
    out |= static_cast<Pixel>(std::min(0xFF, (c * kAlphaOpaque + a / 2) / a)) << shift;
  }
  return out;
}

// At full size the paper is the black pixels, the ink as opaque as it covers; at half size a
// pixel is as opaque as the ink covers its four on average.
void FrameRow(int y, Pixel* out) {
  static std::vector<Pixel> two[2];
  for (int k = 0; k < (rec.shape.half ? 2 : 1); ++k) {
    two[k].resize(static_cast<std::size_t>(FullWidth()) + 1);
    FramedRow((rec.shape.half ? 2 * y : y) + k, FullWidth(), FullHeight(), two[k].data());
    two[k][FullWidth()] = PixelOf(paper);
  }
  const int phase = rec.shape.half ? StripPhase() : 0;
  for (int x = 0; x < rec.shape.width; ++x) {
    if (!rec.shape.half) {
      const Pixel p = two[0][x];
      out[x] = rec.shape.alpha ? Unblended(p) : p & ~kCoverageBits;
      continue;
    }
    const Pixel* top = &two[0][2 * x + phase];
    const Pixel* bottom = &two[1][2 * x + phase];
    const Pixel four[4] = {top[0], top[1], bottom[0], bottom[1]};
    out[x] = Mix(four);
    if (!rec.shape.alpha) continue;
    int inked = 0;
    for (const Pixel p : four) inked += Coverage(p);
    out[x] = WithAlpha(out[x], (inked + 2) / 4);
  }
}

// The screen as it stands; a stop signal cuts it short, and it is never put then.
bool Grab() {
  if (!rec.changed) return true;
  rec.frame.resize(static_cast<std::size_t>(rec.shape.width) * rec.shape.height);
  for (int y = 0; y < rec.shape.height; ++y) {
    if (stopsignal) return false;
    FrameRow(y, &rec.frame[static_cast<std::size_t>(y) * rec.shape.width]);
  }
  rec.changed = false;
  return true;
}

void Put(double seconds) {
  if (!Grab()) return;
  rec.error = rec.writer->put(rec.frame, seconds);
  ++rec.taken;
  rec.sinceframe = 0;
}

double FrameTime(long long n) { return static_cast<double>(n) / rec.writer->fps; }

// The frames due up to the given moment, each the screen as it stands.
void PutUntil(double seconds) {
  while (!rec.error && !stopsignal && FrameTime(rec.taken) <= seconds + kTimeSlack)
    Put(FrameTime(rec.taken));
}

bool Ended() {
  if (rec.error) escape = true;  // nothing more can be written: let the pass run out
  return rec.error || stopsignal;
}

void OnCurve(const int*, int samples) {
  ++rec.curves;
  rec.samples = samples;
  rec.stampsincurve = 0;
  if (Ended()) return;
  if (rec.writer->fps > 0) {
    PutUntil(Now());
  } else if (rec.taken == 0 || rec.sinceframe >= rec.plan.stampsperframe) {
    Put(Now());
  }
  Ended();
}

void OnStamp() {
  ++rec.stamps;
  ++rec.stampsincurve;
  ++rec.sinceframe;
  rec.changed = true;
  if (rec.writer->fps > 0 && !Ended()) PutUntil(Now());
  Ended();
}

// The finished screen, held from the end of the pass for a second: a frame of its own for a
// writer of curve starts, as many as fall in that second for one of a steady rate.
void Hold(double end) {
  if (rec.writer->fps == 0) return Put(Now());
  while (!rec.error && !stopsignal && FrameTime(rec.taken) < end - kTimeSlack)
    Put(FrameTime(rec.taken));
}

int Recorded(DescriptorSink* sink) {
  if (const int err = rec.writer->begin(sink, rec.shape)) return err;
  Mode recording;
  recording.curvestart = OnCurve;
  recording.stampmade = OnStamp;
  recording.ink = rec.plan.ink;
  RunIn(recording, rec.pass);
  int frames = 0;
  if (rec.taken > 0 && !rec.error && !stopsignal) {
    const double end = Now() + kHoldLastSeconds;
    Hold(end);
    if (!rec.error && !stopsignal) rec.error = rec.writer->finish(end, &frames);
  }
  if (stopsignal) return ECANCELED;
  if (rec.error) return rec.error;
  if (rec.taken == 0) return EIO;
  // The line that says what was made goes out before the file takes its name, so that a report
  // that cannot be written leaves no file behind.
  std::printf("inkstrip: recorded %s: %d frames, %dx%d, %zu KB\n", Quoted(rec.path).c_str(), frames,
              rec.shape.width, rec.shape.height, (sink->total + 512) / 1024);
  return StdoutWritten() ? 0 : ECANCELED;
}

// Memory that runs out part way ends it like a failed write, so the private file goes too.
int Write(DescriptorSink* sink, void*) {
  int err = 0;
  try {
    err = Recorded(sink);
  } catch (const std::bad_alloc&) {
    err = ENOMEM;
  }
  rec.writer->close(err == 0);
  return err;
}

const FrameWriter& WriterFor(RecordKind kind) {
  switch (kind) {
    case RecordKind::kWebm:
      return kWebmWriter;
    case RecordKind::kMp4:
      return kMp4Writer;
    case RecordKind::kMkv:
      return kMkvWriter;
    default:
      return kGifWriter;
  }
}

bool Recording(const Pass& pass, const std::string& path, const RecordPlan& plan) {
  rec = Recorder();
  rec.plan = plan;
  rec.path = path;
  rec.pass = pass;
  rec.writer = &WriterFor(KindOf(path));
  rec.shape = ShapeFor(plan);
  if (const std::string why = rec.writer->prepare(rec.shape); !why.empty()) {
    Say("cannot write " + Quoted(path), why);
    return false;
  }
  StopAtOnce(false);  // from here on there is a file to remove first
  return SaveWhole(path.c_str(), Write, nullptr);
}

}  // namespace

RecordKind KindOf(const std::string& path) {
  if (EndsWith(path, ".gif")) return RecordKind::kGif;
  if (EndsWith(path, ".webm")) return RecordKind::kWebm;
  if (EndsWith(path, ".mp4")) return RecordKind::kMp4;
  if (EndsWith(path, ".mkv")) return RecordKind::kMkv;
  return RecordKind::kNone;
}

bool KeepsTransparency(RecordKind kind) { return kind != RecordKind::kMp4; }

bool RecordPass(const Pass& pass, const std::string& path, const RecordPlan& plan) {
  try {
    return Recording(pass, path, plan);
  } catch (const std::bad_alloc&) {
    Say("cannot record " + Quoted(path), "not enough memory");
    return false;
  }
}
