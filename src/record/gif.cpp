// The recording as an animated GIF through giflib. The screen only ever holds the paper and the
// pen's colours, so when those are 256 or fewer the palette holds every one and each frame is
// exact; otherwise giflib's quantizer chooses them. Each frame stores only the rectangle that
// changed, and waits to be written until its time on screen is known.
#include <gif_lib.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "frames.h"
#include "say.h"
#include "stroke.h"

namespace {

constexpr int kShortestCs = 2;           // players show shorter delays as a tenth of a second
constexpr long long kLongestCs = 65535;  // a frame's delay is a 16-bit count of hundredths
constexpr Pixel kColourBits = 0xFFFFFF;

struct Rect {
  int left, top, width, height;
};

using Indexed = std::vector<GifByteType>;

// The GIF under way: the frame waiting for its delay and the one last written.
struct GifRecording {
  GifFileType* gif = nullptr;
  FrameShape shape;
  Palette palette;
  Pixel background = 0;  // the paper's colour
  DescriptorSink* sink = nullptr;
  Indexed waiting, shown;   // waiting is empty until the first frame comes
  long long writtencs = 0;  // hundredths of a second of the frames written
  int frames = 0;
  int giferror = 0;  // what giflib said when it failed
};

// The one file's state, as the recording's writer holds it.
GifRecording* Of(void* state) { return static_cast<GifRecording*>(state); }

// A write that failed says why itself; giflib knows only that memory ran out or not.
int Failure(const GifRecording* g, int giferror) {
  if (g->sink && g->sink->error) return g->sink->error;
  return giferror == E_GIF_ERR_NOT_ENOUGH_MEM ? ENOMEM : EIO;
}

// A GIF pixel is clear or opaque: ink that covers a pixel in part, at full size, is blended
// with the paper's colour there, as it was drawn.
Pixel Flattened(const GifRecording* g, Pixel p) {
  const int coverage = static_cast<int>(p >> 24);
  if (g->shape.half || coverage == kFullCoverage) return p & kColourBits;
  return Over(p & kColourBits, coverage, g->background);
}

// With transparent paper, the paper's pixels take the paper's index, which is then the
// transparent one.
void Index(GifRecording* g, const Frame& frame, Indexed* out) {
  out->resize(frame.size());
  const bool alpha = g->shape.alpha;
  for (std::size_t i = 0; i < frame.size(); ++i) {
    if (!alpha) {
      (*out)[i] = g->palette.Index(frame[i] & kColourBits);
    } else {
      (*out)[i] = frame[i] >> 24 == 0 ? kPaperIndex : g->palette.Index(Flattened(g, frame[i]));
    }
  }
}

// The smallest rectangle holding every pixel that differs from the frame shown before. A
// transparent frame clears what it covers before the next, which so must cover it all again.
Rect Changed(const GifRecording* g, const Indexed& frame) {
  const int w = g->shape.width, h = g->shape.height;
  if (g->shown.empty() || g->shape.alpha) return {0, 0, w, h};
  int left = w, right = -1, top = h, bottom = -1;
  for (int y = 0; y < h; ++y) {
    const GifByteType* a = &frame[static_cast<std::size_t>(y) * w];
    const GifByteType* b = &g->shown[static_cast<std::size_t>(y) * w];
    for (int x = 0; x < w; ++x) {
      if (a[x] == b[x]) continue;
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
  }
  if (right < 0) return {0, 0, 1, 1};  // nothing changed: one pixel, as it was
  return {left, top, right - left + 1, bottom - top + 1};
}

bool PutOne(GifRecording* g, const Indexed& frame, int delaycs) {
  const bool alpha = g->shape.alpha;
  GraphicsControlBlock control{alpha ? DISPOSE_BACKGROUND : DISPOSE_DO_NOT, false,
                               std::max(delaycs, kShortestCs),
                               alpha ? kPaperIndex : NO_TRANSPARENT_COLOR};
  GifByteType extension[4];
  const std::size_t n = EGifGCBToExtension(&control, extension);
  const Rect r = Changed(g, frame);
  if (EGifPutExtension(g->gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(n), extension) != GIF_OK ||
      EGifPutImageDesc(g->gif, r.left, r.top, r.width, r.height, false, nullptr) != GIF_OK)
    return false;
  for (int y = r.top; y < r.top + r.height; ++y) {
    GifByteType* row =
        const_cast<GifByteType*>(&frame[static_cast<std::size_t>(y) * g->shape.width + r.left]);
    if (EGifPutLine(g->gif, row, r.width) != GIF_OK) return false;
  }
  g->shown = frame;
  ++g->frames;
  return true;
}

// A delay longer than a frame can hold is shared out, as evenly as hundredths allow, over the
// frame and as many frames after it as it takes, each unchanged.
bool PutSplit(GifRecording* g, const Indexed& frame, long long delaycs) {
  const long long parts = std::max(1LL, (delaycs + kLongestCs - 1) / kLongestCs);
  for (long long i = 0; i < parts; ++i) {
    const long long share = delaycs / parts + (i < delaycs % parts ? 1 : 0);
    if (!PutOne(g, frame, static_cast<int>(share))) return false;
  }
  return true;
}

// The waiting frame goes out once the moment the next one starts is known.
int PutWaiting(GifRecording* g, double until) {
  const long long untilcs = std::llround(until * 100);
  const bool put = PutSplit(g, g->waiting, untilcs - g->writtencs);
  g->writtencs = untilcs;
  return put ? 0 : Failure(g, g->gif->Error);
}

int Put(void* state, const Frame& frame, double seconds) {
  GifRecording* g = Of(state);
  if (!g->waiting.empty())
    if (const int err = PutWaiting(g, seconds)) return err;
  Index(g, frame, &g->waiting);
  return 0;
}

int OnGifBytes(GifFileType* gif, const GifByteType* bytes, int n) {
  return PutBytes(static_cast<DescriptorSink*>(gif->UserData), bytes, static_cast<std::size_t>(n))
             ? n
             : 0;
}

std::string Prepare(void* state, const FrameShape& shape) {
  GifRecording* g = Of(state);
  *g = GifRecording();
  g->shape = shape;
  const Pixel background = PixelOf(paper);
  g->background = background;
  std::vector<Pixel> colours = PenColours(ball, shape.half, background, shape.blended);
  // Smooth ink's edges blend with the paper in more shades than a GIF holds, always: only a
  // sprite's own colours quantized are news.
  if (!g->palette.Build(colours, background) && !shape.blended)
    Say("recording",
        std::string(shape.half ? "the pen, averaged at half size, has" : "the pen has") +
            " more than " + std::to_string(kPaletteRoom - 1) +
            " colours; giflib's quantizer chooses the " + std::to_string(kPaletteRoom) +
            " the GIF holds, so its colours are close but not exact");
  return "";
}

int Begin(void* state, DescriptorSink* sink, const FrameShape& shape) {
  GifRecording* g = Of(state);
  g->sink = sink;
  g->gif = EGifOpen(sink, OnGifBytes, &g->giferror);
  if (!g->gif) return Failure(g, g->giferror);
  EGifSetGifVersion(g->gif, true);
  ColorMapObject* map = g->palette.Map();
  if (!map) return ENOMEM;
  const bool begun =
      EGifPutScreenDesc(g->gif, shape.width, shape.height, 8, kPaperIndex, map) == GIF_OK;
  GifFreeMapObject(map);
  // Loop for ever: the NETSCAPE2.0 application extension with a count of 0.
  const GifByteType loop[3] = {1, 0, 0};
  if (begun && EGifPutExtensionLeader(g->gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
      EGifPutExtensionBlock(g->gif, 11, "NETSCAPE2.0") == GIF_OK &&
      EGifPutExtensionBlock(g->gif, 3, loop) == GIF_OK && EGifPutExtensionTrailer(g->gif) == GIF_OK)
    return sink->error;
  return Failure(g, g->gif->Error);
}

// The last frame stands from its moment until the end, a second after the pass.
int Finish(void* state, double seconds, int* frames) {
  GifRecording* g = Of(state);
  if (g->waiting.empty()) return EIO;
  if (const int err = PutWaiting(g, seconds)) return err;
  int err = 0;
  const bool closed = EGifCloseFile(g->gif, &err) == GIF_OK;
  g->gif = nullptr;
  *frames = g->frames;
  return closed ? 0 : Failure(g, err);
}

void Close(void* state, bool) {
  GifRecording* g = Of(state);
  int err = 0;
  if (g->gif) EGifCloseFile(g->gif, &err);
  *g = GifRecording();
}

std::shared_ptr<void> Make() { return std::make_shared<GifRecording>(); }

}  // namespace

const FrameWriter kGifWriter = {0, Make, Prepare, Begin, Put, Finish, Close};
