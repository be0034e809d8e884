// The one recorder: runs the pass on the memory screen, keeps the pass's clock (stamps at 1400 a
// second, or curves at --pace with each curve's stamps spread evenly over its time), takes the
// frames a writer asks for, sized for the file, and puts the file in place whole or not at all.
#include "record.h"

#include <allegro.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <new>

#include "frames.h"
#include "main3.h"
#include "mode.h"
#include "pacing.h"
#include "progress.h"
#include "safesave.h"
#include "say.h"
#include "scale.h"
#include "stopping.h"
#include "stroke.h"
#include "svg.h"
#include "video.h"

namespace {

constexpr double kTimeSlack = 1e-9;  // seconds: a frame on a stamp's moment counts
constexpr int kAlphaOpaque = 0xFF;

// The recording under way.
struct Recorder {
  RecordPlan plan;
  const FrameWriter* writer = nullptr;
  std::shared_ptr<void> writing;  // the writer's state for this file
  FrameShape shape;
  std::string path;
  Pass pass;
  Frame frame;               // the screen as last taken
  bool changed = true;       // stamps since the frame was taken
  long long taken = 0;       // frames put
  long long stamps = 0;      // in the whole pass
  long long curves = 0;      // begun
  long long sinceframe = 0;  // stamps since the last frame, for a writer of curve starts
  double rested = 0;         // seconds the pen rested lifted, the clock running on
  int samples = 1, stampsincurve = 0;
  int error = 0;                // errno that ended it
  SvgPass svg;                  // an SVG's curves and the strip's moves, as the pass makes them
  long long origin = 0;         // pixels the strip had moved when the pass began
  double pendx = 0, pendy = 0;  // from a stamp's corner to the middle of the pen's ink
  Progress progress;
  bool unreported = false;  // the report line could not be written: the file is kept all the same
};

// The one place a recording's size is chosen: the memory screen's, drawn at the size asked for,
// or half of it, or the part of it that --trim keeps.
FrameShape ShapeFor(const RecordPlan& plan) {
  FrameShape shape;
  shape.half = plan.half;
  shape.width = plan.cropped ? plan.width : plan.half ? screen->w / 2 : screen->w;
  shape.height = plan.cropped ? plan.height : plan.half ? screen->h / 2 : screen->h;
  shape.alpha = plan.transparent;
  shape.blended = plan.inkpen != nullptr;
  return shape;
}

// The moment of the next stamp, in seconds from the start of the pass.
double Now(const Recorder& rec) {
  if (rec.plan.pace <= 0) return static_cast<double>(rec.stamps) / kStampsPerSecond + rec.rested;
  if (rec.curves == 0) return rec.rested;
  const double curve = static_cast<double>(rec.curves - 1);
  return StampDue(curve, 1.0, rec.stampsincurve, rec.samples) / rec.plan.pace + rec.rested;
}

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
void FrameRow(void* context, int y, Pixel* out) {
  const Recorder& rec = *static_cast<const Recorder*>(context);
  if (!rec.shape.half) {
    RowOfScreen(y + rec.plan.top, rec.plan.left, rec.shape.width, out);
    for (int x = 0; x < rec.shape.width; ++x)
      out[x] = rec.shape.alpha ? Unblended(out[x]) : out[x] & ~kCoverageBits;
    return;
  }
  static std::vector<Pixel> two[2];
  for (int k = 0; k < 2; ++k) {
    two[k].resize(static_cast<std::size_t>(screen->w) + 1);
    RowOfScreen(2 * y + k, 0, screen->w, two[k].data());
    two[k][screen->w] = PixelOf(paper);
  }
  const int phase = StripPhase();
  for (int x = 0; x < rec.shape.width; ++x) {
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
bool Grab(Recorder& rec) {
  if (!rec.changed) return true;
  rec.frame.resize(static_cast<std::size_t>(rec.shape.width) * rec.shape.height);
  for (int y = 0; y < rec.shape.height; ++y) {
    if (stopsignal) return false;
    FrameRow(&rec, y, &rec.frame[static_cast<std::size_t>(y) * rec.shape.width]);
  }
  rec.changed = false;
  return true;
}

// A video's writer takes the rows as it converts them, and nothing when the screen is the same.
void Put(Recorder& rec, double seconds) {
  if (rec.writer->putrows) {
    rec.error =
        rec.writer->putrows(rec.writing.get(), rec.changed ? FrameRow : nullptr, &rec, seconds);
    rec.changed = false;
  } else {
    if (!Grab(rec)) return;
    rec.error = rec.writer->put(rec.writing.get(), rec.frame, seconds);
  }
  ++rec.taken;
  rec.sinceframe = 0;
}

double FrameTime(const Recorder& rec, long long n) {
  return static_cast<double>(n) / rec.writer->fps;
}

// The frames due up to the given moment, each the screen as it stands.
void PutUntil(Recorder& rec, double seconds) {
  while (!rec.error && !stopsignal && FrameTime(rec, rec.taken) <= seconds + kTimeSlack)
    Put(rec, FrameTime(rec, rec.taken));
}

bool Ended(const Recorder& rec) {
  if (rec.error) escape = true;  // nothing more can be written: let the pass run out
  return rec.error || stopsignal;
}

void OnCurve(void* context, const int*, int samples) {
  Recorder& rec = *static_cast<Recorder*>(context);
  ShowProgress(&rec.progress, static_cast<double>(rec.stamps), static_cast<double>(rec.plan.stamps),
               rec.taken);
  ++rec.curves;
  rec.samples = samples;
  rec.stampsincurve = 0;
  if (Ended(rec)) return;
  if (rec.writer->fps > 0) {
    PutUntil(rec, Now(rec));
  } else if (rec.taken == 0 || rec.sinceframe >= rec.plan.stampsperframe) {
    Put(rec, Now(rec));
  }
  Ended(rec);
}

void OnStamp(void* context) {
  Recorder& rec = *static_cast<Recorder*>(context);
  ++rec.stamps;
  ++rec.stampsincurve;
  ++rec.sinceframe;
  rec.changed = true;
  if (rec.writer->fps > 0 && !Ended(rec)) PutUntil(rec, Now(rec));
  Ended(rec);
}

// The finished screen, held from the end of the pass for a second: a frame of its own for a
// writer of curve starts, as many as fall in that second for one of a steady rate.
void Hold(Recorder& rec, double end) {
  if (rec.writer->fps == 0) return Put(rec, Now(rec));
  while (!rec.error && !stopsignal && FrameTime(rec, rec.taken) < end - kTimeSlack)
    Put(rec, FrameTime(rec, rec.taken));
}

// The screen as it stands stays while the pen rests: a frame of its own at the rest's start for
// a writer of curve starts, every frame that falls in the rest for one of a steady rate.
void OnRest(void* context, double seconds) {
  Recorder& rec = *static_cast<Recorder*>(context);
  if (Ended(rec)) return;
  if (rec.writer->fps == 0) {
    if (rec.taken == 0 || rec.sinceframe > 0) Put(rec, Now(rec));
  } else {
    PutUntil(rec, Now(rec));
  }
  rec.rested += seconds;
  if (rec.writer->fps > 0 && !Ended(rec)) PutUntil(rec, Now(rec));
  Ended(rec);
}

// The line that says what was made. A finished recording is worth more than it: a report that
// cannot be written fails the run, but the file is kept, and that is said.
void Report(Recorder& rec, long long count, const char* what, std::size_t bytes) {
  std::printf("inkstrip: recorded %s: %lld %s, %dx%d, %zu KB\n", Quoted(rec.path).c_str(), count,
              what, rec.shape.width, rec.shape.height, (bytes + 512) / 1024);
  rec.unreported = !StdoutWritten();
}

int Recorded(Recorder& rec, DescriptorSink* sink) {
  if (const int err = rec.writer->begin(rec.writing.get(), sink, rec.shape)) return err;
  Mode recording;
  recording.context = &rec;
  recording.curvestart = OnCurve;
  recording.stampmade = OnStamp;
  if (rec.plan.scroll)
    recording.scroll = [](void* c, int pixels) {
      const RecordPlan& plan = static_cast<Recorder*>(c)->plan;
      plan.scroll(plan.scrolling, pixels);
    };
  recording.rest = OnRest;
  recording.ink = rec.plan.inkpen;
  RunIn(recording, rec.pass);
  int frames = 0;
  if (rec.taken > 0 && !rec.error && !stopsignal) {
    const double end = Now(rec) + rec.plan.hold;
    Hold(rec, end);
    if (!rec.error && !stopsignal) rec.error = rec.writer->finish(rec.writing.get(), end, &frames);
  }
  EndProgress(&rec.progress);
  if (stopsignal) return ECANCELED;
  if (rec.error) return rec.error;
  if (rec.taken == 0) return EIO;
  Report(rec, frames, "frames", sink->total);
  return 0;
}

// Memory that runs out part way ends it like a failed write, so the private file goes too.
int Write(DescriptorSink* sink, void* context) {
  Recorder& rec = *static_cast<Recorder*>(context);
  int err = 0;
  try {
    err = Recorded(rec, sink);
  } catch (const std::bad_alloc&) {
    err = ENOMEM;
  }
  rec.writer->close(rec.writing.get(), err == 0);
  return err;
}

// The pen's ink on its sprite: the box it fills, whose middle is the line's centre and whose
// width the line's, for the ball and the text's disc alike.
void MeasurePen(Recorder& rec, SvgPass* svg) {
  const int mask = bitmap_mask_color(ball);
  int left = ball->w, top = ball->h, right = -1, bottom = -1;
  for (int y = 0; y < ball->h; ++y)
    for (int x = 0; x < ball->w; ++x)
      if (getpixel(ball, x, y) != mask) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  if (right < 0) left = right = top = bottom = 0;
  svg->pen = std::max(right - left + 1, bottom - top + 1);
  rec.pendx = (left + right + 1) / 2.0;
  rec.pendy = (top + bottom + 1) / 2.0;
}

// How far the strip has moved since the pass began, in pixels of the drawing.
double StripNow(const Recorder& rec) {
  return static_cast<double>(StripMoved(stripmoves) - rec.origin);
}

// Each curve goes down on the strip where its stamps land: a word's points are drawn as far left
// as the strip has moved since the word began, so on the strip they lie that far right of where
// the strip stood then.
void OnSvgCurve(void* context, const int* points, int samples) {
  Recorder& rec = *static_cast<Recorder*>(context);
  ++rec.curves;
  rec.samples = samples;
  rec.stampsincurve = 0;
  if (stopsignal) return;
  const double base = static_cast<double>(StripMoved(stripmoves - Moved()) - rec.origin);
  SvgCurve c;
  for (int i = 0; i < 8; i += 2) {
    c.p[i] = points[i] + base + rec.pendx;
    c.p[i + 1] = points[i + 1] + rec.pendy;
  }
  c.samples = samples;
  c.start = c.end = Now(rec);
  rec.svg.curves.push_back(c);
  rec.svg.strip.push_back({c.start, StripNow(rec)});
}

void OnSvgStamp(void* context) {
  Recorder& rec = *static_cast<Recorder*>(context);
  ++rec.stamps;
  ++rec.stampsincurve;
  if (!rec.svg.curves.empty()) rec.svg.curves.back().end = Now(rec);
}

// The picture is the frames' size, shown at half of it with --half: a vector needs no halving.
void FrameSvg(const Recorder& rec, SvgPass* svg) {
  svg->width = rec.plan.half ? screen->w : rec.shape.width;
  svg->height = rec.plan.half ? screen->h : rec.shape.height;
  svg->shownw = rec.shape.width;
  svg->shownh = rec.shape.height;
  svg->ink = rec.plan.ink;
  svg->transparent = rec.plan.transparent;
  const Pixel p = PixelOf(paper);
  svg->paper = {static_cast<int>(p >> 16 & 0xFF), static_cast<int>(p >> 8 & 0xFF),
                static_cast<int>(p & 0xFF)};
  svg->hold = rec.plan.hold;
}

// The pass's curves as they are drawn, then the document whole: it is written only once the
// pass is over, as it is small.
int SvgRecorded(Recorder& rec, DescriptorSink* sink) {
  rec.origin = StripMoved(stripmoves);
  FrameSvg(rec, &rec.svg);
  MeasurePen(rec, &rec.svg);
  Mode recording;
  recording.context = &rec;
  recording.curvestart = OnSvgCurve;
  recording.stampmade = OnSvgStamp;
  RunIn(recording, rec.pass);
  if (stopsignal) return ECANCELED;
  if (rec.svg.curves.empty()) return EIO;
  rec.svg.end = Now(rec);
  rec.svg.strip.push_back({rec.svg.end, StripNow(rec)});
  const std::string document = SvgDocument(rec.svg);
  if (!PutBytes(sink, document.data(), document.size())) return sink->error;
  Report(rec, rec.curves, "curves", sink->total);
  return 0;
}

int WriteSvg(DescriptorSink* sink, void* context) {
  try {
    return SvgRecorded(*static_cast<Recorder*>(context), sink);
  } catch (const std::bad_alloc&) {
    return ENOMEM;
  }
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
  Recorder rec;
  rec.plan = plan;
  rec.path = path;
  rec.pass = pass;
  rec.shape = ShapeFor(plan);
  // An SVG is written from the pass's curves alone, in a moment: it needs no writer of frames
  // and shows no progress.
  const bool svg = KindOf(path) == RecordKind::kSvg;
  if (!svg) {
    rec.writer = &WriterFor(KindOf(path));
    rec.writing = rec.writer->make();
    if (const std::string why = rec.writer->prepare(rec.writing.get(), rec.shape); !why.empty()) {
      Say("cannot write " + Quoted(path), why);
      return false;
    }
  }
  StopAtOnce(false);  // from here on there is a file to remove first
  if (!svg) rec.progress = StartProgress(STDERR_FILENO);
  if (!plan.waiting.empty()) SayWaiting(rec.progress, plan.waiting);
  const bool saved = SaveWhole(path.c_str(), svg ? WriteSvg : Write, &rec);
  EndProgress(&rec.progress);
  if (!saved) return false;
  if (rec.unreported)
    Say("kept " + Quoted(path), "it is whole, but its report could not be written");
  return !rec.unreported;
}

}  // namespace

RecordKind KindOf(const std::string& path) {
  if (EndsWith(path, ".gif")) return RecordKind::kGif;
  if (EndsWith(path, ".webm")) return RecordKind::kWebm;
  if (EndsWith(path, ".mp4")) return RecordKind::kMp4;
  if (EndsWith(path, ".mkv")) return RecordKind::kMkv;
  if (EndsWith(path, ".svg")) return RecordKind::kSvg;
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
