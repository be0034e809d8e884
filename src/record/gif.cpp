// The recording as an animated GIF through giflib. The screen only ever holds the paper and the
// pen's colours, so when those are 256 or fewer the palette holds every one and each frame is
// exact; otherwise giflib's quantizer chooses them. Each frame stores only the rectangle that
// changed, and waits to be written until its time on screen is known.
#include <gif_lib.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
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

GifRecording gifrec;

// A write that failed says why itself; giflib knows only that memory ran out or not.
int Failure(int giferror) {
  if (gifrec.sink && gifrec.sink->error) return gifrec.sink->error;
  return giferror == E_GIF_ERR_NOT_ENOUGH_MEM ? ENOMEM : EIO;
}

// A GIF pixel is clear or opaque: ink that covers a pixel in part, at full size, is blended
// with the paper's colour there, as it was drawn.
Pixel Flattened(Pixel p) {
  const int coverage = static_cast<int>(p >> 24);
  if (gifrec.shape.half || coverage == kFullCoverage) return p & kColourBits;
  return Over(p & kColourBits, coverage, gifrec.background);
}

// With transparent paper, the paper's pixels take the paper's index, which is then the
// transparent one.
void Index(const Frame& frame, Indexed* out) {
  out->resize(frame.size());
  const bool alpha = gifrec.shape.alpha;
  for (std::size_t i = 0; i < frame.size(); ++i) {
    if (!alpha) {
      (*out)[i] = gifrec.palette.Index(frame[i] & kColourBits);
    } else {
      (*out)[i] = frame[i] >> 24 == 0 ? kPaperIndex : gifrec.palette.Index(Flattened(frame[i]));
    }
  }
}

// The smallest rectangle holding every pixel that differs from the frame shown before. A
// transparent frame clears what it covers before the next, which so must cover it all again.
Rect Changed(const Indexed& frame) {
  const int w = gifrec.shape.width, h = gifrec.shape.height;
  if (gifrec.shown.empty() || gifrec.shape.alpha) return {0, 0, w, h};
  int left = w, right = -1, top = h, bottom = -1;
  for (int y = 0; y < h; ++y) {
    const GifByteType* a = &frame[static_cast<std::size_t>(y) * w];
    const GifByteType* b = &gifrec.shown[static_cast<std::size_t>(y) * w];
    for (int x = 0; x < w; ++x) {
      if (a[x] == b[x]) continue;
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
  }
  if (right < 0) return {0, 0, 1, 1};  // nothing changed: one pixel, as it was
  return {left, top, right - left + 1, bottom - top + 1};
}

bool PutOne(const Indexed& frame, int delaycs) {
  const bool alpha = gifrec.shape.alpha;
  GraphicsControlBlock control{alpha ? DISPOSE_BACKGROUND : DISPOSE_DO_NOT, false,
                               std::max(delaycs, kShortestCs),
                               alpha ? kPaperIndex : NO_TRANSPARENT_COLOR};
  GifByteType extension[4];
  const std::size_t n = EGifGCBToExtension(&control, extension);
  const Rect r = Changed(frame);
  if (EGifPutExtension(gifrec.gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(n), extension) !=
          GIF_OK ||
      EGifPutImageDesc(gifrec.gif, r.left, r.top, r.width, r.height, false, nullptr) != GIF_OK)
    return false;
  for (int y = r.top; y < r.top + r.height; ++y) {
    GifByteType* row =
        const_cast<GifByteType*>(&frame[static_cast<std::size_t>(y) * gifrec.shape.width + r.left]);
    if (EGifPutLine(gifrec.gif, row, r.width) != GIF_OK) return false;
  }
  gifrec.shown = frame;
  ++gifrec.frames;
  return true;
}

// A delay longer than a frame can hold is shared out, as evenly as hundredths allow, over the
// frame and as many frames after it as it takes, each unchanged.
bool PutSplit(const Indexed& frame, long long delaycs) {
  const long long parts = std::max(1LL, (delaycs + kLongestCs - 1) / kLongestCs);
  for (long long i = 0; i < parts; ++i) {
    const long long share = delaycs / parts + (i < delaycs % parts ? 1 : 0);
    if (!PutOne(frame, static_cast<int>(share))) return false;
  }
  return true;
}

// The waiting frame goes out once the moment the next one starts is known.
int PutWaiting(double until) {
  const long long untilcs = std::llround(until * 100);
  const bool put = PutSplit(gifrec.waiting, untilcs - gifrec.writtencs);
  gifrec.writtencs = untilcs;
  return put ? 0 : Failure(gifrec.gif->Error);
}

int Put(const Frame& frame, double seconds) {
  if (!gifrec.waiting.empty())
    if (const int err = PutWaiting(seconds)) return err;
  Index(frame, &gifrec.waiting);
  return 0;
}

int OnGifBytes(GifFileType* gif, const GifByteType* bytes, int n) {
  return PutBytes(static_cast<DescriptorSink*>(gif->UserData), bytes, static_cast<std::size_t>(n))
             ? n
             : 0;
}

std::string Prepare(const FrameShape& shape) {
  gifrec = GifRecording();
  gifrec.shape = shape;
  const Pixel background = PixelOf(paper);
  gifrec.background = background;
  std::vector<Pixel> colours = PenColours(ball, shape.half, background, shape.blended);
  // Smooth ink's edges blend with the paper in more shades than a GIF holds, always: only a
  // sprite's own colours quantized are news.
  if (!gifrec.palette.Build(colours, background) && !shape.blended)
    Say("recording",
        std::string(shape.half ? "the pen, averaged at half size, has" : "the pen has") +
            " more than " + std::to_string(kPaletteRoom - 1) +
            " colours; giflib's quantizer chooses the " + std::to_string(kPaletteRoom) +
            " the GIF holds, so its colours are close but not exact");
  return "";
}

int Begin(DescriptorSink* sink, const FrameShape& shape) {
  gifrec.sink = sink;
  gifrec.gif = EGifOpen(sink, OnGifBytes, &gifrec.giferror);
  if (!gifrec.gif) return Failure(gifrec.giferror);
  EGifSetGifVersion(gifrec.gif, true);
  ColorMapObject* map = gifrec.palette.Map();
  if (!map) return ENOMEM;
  const bool begun =
      EGifPutScreenDesc(gifrec.gif, shape.width, shape.height, 8, kPaperIndex, map) == GIF_OK;
  GifFreeMapObject(map);
  // Loop for ever: the NETSCAPE2.0 application extension with a count of 0.
  const GifByteType loop[3] = {1, 0, 0};
  if (begun && EGifPutExtensionLeader(gifrec.gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
      EGifPutExtensionBlock(gifrec.gif, 11, "NETSCAPE2.0") == GIF_OK &&
      EGifPutExtensionBlock(gifrec.gif, 3, loop) == GIF_OK &&
      EGifPutExtensionTrailer(gifrec.gif) == GIF_OK)
    return sink->error;
  return Failure(gifrec.gif->Error);
}

// The last frame stands from its moment until the end, a second after the pass.
int Finish(double seconds, int* frames) {
  if (gifrec.waiting.empty()) return EIO;
  if (const int err = PutWaiting(seconds)) return err;
  int err = 0;
  const bool closed = EGifCloseFile(gifrec.gif, &err) == GIF_OK;
  gifrec.gif = nullptr;
  *frames = gifrec.frames;
  return closed ? 0 : Failure(err);
}

void Close(bool) {
  int err = 0;
  if (gifrec.gif) EGifCloseFile(gifrec.gif, &err);
  gifrec = GifRecording();
}

}  // namespace

const FrameWriter kGifWriter = {0, Prepare, Begin, Put, Finish, Close};
