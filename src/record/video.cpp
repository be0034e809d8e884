// The video writers: the drawing converts each frame to YUV with libswscale, a band of rows at a
// time, and hands it through a short queue to an encoder thread, which encodes it with libavcodec
// and muxes it with libavformat straight into the private file, so memory stays the same however
// long the pass. A stop signal never
// waits for the encoder: the file is let go at once and the thread ends on its own. A
// transparent video's alpha is encoded after its colour, by a second encoder, from spools.
#include "video.h"

#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "avlibs.h"
#include "colours.h"
#include "spool.h"
#include "stopping.h"
#include "yuv.h"

namespace {

// The settings for this content, mostly still paper and thin strokes moving left, chosen by
// measurement of the script's pass at full size (bench/record.sh): the smallest file whose every
// curve start's frame is at least 37 dB from the screen, encoded in less than the pass's time.
struct Codec {
  const char* container;  // libavformat's name for the muxer
  const char* encoder;    // libavcodec's name for the encoder
  const char* options;    // the encoder's options, key=value;key=value
  const char* faster;     // over them, for a frame larger than kLargestOrdinary
  const char* muxing;     // the muxer's options
};

// Above 1920x1080 each frame costs the encoders four times as much at 4K, so they work faster
// there: VP9 at speed 6, H.264 at x264's veryfast preset (docs/recording.md has the times).
constexpr long kLargestOrdinary = 1920L * 1080;  // pixels of a frame encoded at the usual speed

// Every encoder runs as many threads as it sees fit for the machine's processors.
// VP9: constant quality (crf with no bitrate cap), the good-quality deadline at speed 4, every
// frame out as it goes in; adaptive quantization off, as it only cost bytes; libvpx's
// screen-content tuning kept for pens and texts it may help (docs/recording.md has the figures
// each choice was made by).
constexpr Codec kVp9 = {"webm", "libvpx-vp9",
                        "deadline=good;cpu-used=4;crf=30;b=0;tune-content=screen;lag-in-frames=0;"
                        "aq-mode=0;threads=auto;row-mt=1",
                        "cpu-used=6", ""};
constexpr Codec kVp9Mkv = {"matroska", kVp9.encoder, kVp9.options, kVp9.faster, ""};
// H.264: yuv420p as every player takes it, the index at the front so a browser plays the file
// while it loads; a short look-ahead, since a longer one cost memory for the same bytes, and
// crf 20, the largest that keeps every curve start above the bound (docs/recording.md);
// force-cfr marks the stream's frame rate as fixed, as it is; sync-lookahead=0 has the frame
// threads look ahead themselves rather than a thread of its own behind a queue of frames, which
// holds less memory at the same speed (docs/recording.md).
constexpr Codec kH264 = {"mp4", "libx264",
                         "preset=fast;crf=20;tune=animation;rc-lookahead=10;threads=auto;"
                         "x264-params=force-cfr=1:sync-lookahead=0",
                         "preset=veryfast", "movflags=+faststart"};

// A keyframe every 10 s: a player seeks to within that, and a keyframe of a screen with writing
// costs as much as many frames that only move it.
constexpr int kKeyframeEvery = 10 * kVideoFps;  // frames
// The encoders keep their own frames in flight (x264's look-ahead and frame threads), so one
// picture waiting is enough to keep them busy; the drawing converts the next meanwhile into a
// third.
constexpr int kQueueFrames = 1;  // pictures waiting for the encoder at most
constexpr int kPictures = kQueueFrames + 2;
constexpr int kIoBufferBytes = 64 * 1024;
constexpr auto kLookAgain = std::chrono::milliseconds(5);  // how often a wait sees a stop
constexpr auto kStopWait = std::chrono::milliseconds(10);  // a stop waits this long for the thread
constexpr int kLogLine = 512;  // bytes of a library's message that are read
constexpr const char* kApp = "inkstrip " INKSTRIP_VERSION;

// The encoders say that memory ran out only in words: libvpx's failures reach us as "invalid
// argument" or "invalid data", x264's as "external error".
std::atomic<bool> memoryshort{false};  // global: libav's log callback is given no context of ours

void Heard(void*, int level, const char* format, va_list args) {
  if (level > AV_LOG_ERROR) return;  // nothing else is said: a failure is said in our own line
  char line[kLogLine];
  std::vsnprintf(line, sizeof line, format, args);
  if (strcasestr(line, "alloc")) memoryshort = true;
}

// 0 for success, as libav's own codes have it.
int ErrnoOf(int averror) {
  if (averror >= 0) return 0;
  if (memoryshort || averror == AVERROR(ENOMEM)) return ENOMEM;
  if (averror > -4096) return -averror;  // AVERROR(e) of a system errno e
  return EIO;
}

// One recording's encoder, shared by the drawing and the encoding thread; whichever lets go of
// it last frees it.
struct Encoding {
  // The file: written only while wanted, under io, so that a let-go file is never touched.
  std::mutex io;
  DescriptorSink* sink = nullptr;  // its descriptor, and the file's length once whole
  int fd = -1;
  bool wanted = true;
  int ioerror = 0;

  // The queue, under lock.
  std::mutex lock;
  std::condition_variable moved;
  std::deque<AVFrame*> queue;  // each a reference to one of the pictures
  bool ended = false;          // no more frames come
  bool quit = false;           // the file is let go: stop at once
  bool done = false;           // the thread has finished
  int error = 0;               // errno that ended the encoding
  int frames = 0;              // encoded

  FrameShape shape;
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVStream* stream = nullptr;
  AVPacket* packet = nullptr;

  // The drawing's side: the pictures it converts the screen into.
  Conversion conversion;
  AVFrame* pictures[kPictures] = {};
  AVFrame* last = nullptr;  // of them, the one last put

  // With alpha: the frame the encoder is given (the picture less its alpha plane, then each
  // alpha plane), and the spools the alpha's encoder reads once the colour's is gone.
  const Codec* kind = nullptr;
  AVFrame* given = nullptr;
  AVPacket* joined = nullptr;             // a colour packet with its alpha packet beside it
  int (*deliver)(Encoding* e) = nullptr;  // what becomes of each packet the encoder makes
  PlaneSpool planes;
  int packets = -1;  // the colour packets, each a Kept head and its bytes
  int kept = 0;      // packets in it
  int paired = 0;    // of them, joined to their alpha and written

  ~Encoding() {
    FreePictures();
    for (AVFrame* queued : queue) av.av_frame_free(&queued);
    av.av_frame_free(&given);
    av.av_packet_free(&packet);
    av.av_packet_free(&joined);
    ClosePlanes(&planes);
    if (packets >= 0) close(packets);
    av.avcodec_free_context(&codec);
    if (format) {
      if (format->pb) av.av_freep(&format->pb->buffer);
      av.avio_context_free(&format->pb);
      av.avformat_free_context(format);
    }
  }

  void FreePictures() {
    CloseConversion(&conversion);
    for (AVFrame*& picture : pictures) av.av_frame_free(&picture);
    last = nullptr;
  }
};

// One video under way, as the recording's writer holds it: the encoding, shared with its thread,
// and the thread.
struct VideoRecording {
  std::shared_ptr<Encoding> current;
  std::thread encoder;
};

VideoRecording* Of(void* state) { return static_cast<VideoRecording*>(state); }

int WriteOut(void* opaque, std::uint8_t* bytes, int n) {
  Encoding* e = static_cast<Encoding*>(opaque);
  const std::lock_guard<std::mutex> hold(e->io);
  if (!e->wanted) return AVERROR(ECANCELED);
  if (const int err = WriteAll(e->fd, bytes, static_cast<std::size_t>(n))) {
    e->ioerror = err;
    return AVERROR(err);
  }
  return n;
}

std::int64_t SeekIn(void* opaque, std::int64_t offset, int whence) {
  Encoding* e = static_cast<Encoding*>(opaque);
  const std::lock_guard<std::mutex> hold(e->io);
  if (!e->wanted) return AVERROR(ECANCELED);
  if (whence == AVSEEK_SIZE) {
    struct stat st;
    return fstat(e->fd, &st) == 0 ? st.st_size : AVERROR(errno);
  }
  const off_t at = lseek(e->fd, offset, whence & ~AVSEEK_FORCE);
  return at < 0 ? AVERROR(errno) : at;
}

// The colour standard in limited range, as players assume of a stream of that size, said in the
// stream and on every frame.
template <typename Tagged>
void TagColours(Tagged* t, const FrameShape& shape) {
  const bool hd = ColoursFor(shape.width, shape.height) == VideoColours::kBt709;
  t->color_range = AVCOL_RANGE_MPEG;
  t->colorspace = hd ? AVCOL_SPC_BT709 : AVCOL_SPC_SMPTE170M;
  t->color_primaries = hd ? AVCOL_PRI_BT709 : AVCOL_PRI_SMPTE170M;
  t->color_trc = hd ? AVCOL_TRC_BT709 : AVCOL_TRC_SMPTE170M;
}

void Describe(AVCodecContext* c, const FrameShape& shape) {
  c->width = shape.width;
  c->height = shape.height;
  c->time_base = {1, kVideoFps};
  c->framerate = {kVideoFps, 1};
  c->gop_size = kKeyframeEvery;
  c->pix_fmt = AV_PIX_FMT_YUV420P;  // alpha is a stream of its own
  TagColours(c, shape);
}

// The encoder, opened on its own: the colour's, or after it the alpha's.
int OpenEncoder(Encoding* e, const Codec& kind) {
  const AVCodec* found = av.avcodec_find_encoder_by_name(kind.encoder);
  if (!found) return ENOSYS;
  if (!(e->codec = av.avcodec_alloc_context3(found))) return ENOMEM;
  Describe(e->codec, e->shape);
  if (e->format->oformat->flags & AVFMT_GLOBALHEADER)
    e->codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  // Every option must be taken: one the encoder does not know is a fault of ours, not a setting.
  AVDictionary* options = nullptr;
  int err = av.av_dict_parse_string(&options, kind.options, "=", ";", 0);
  if (err >= 0 && static_cast<long>(e->shape.width) * e->shape.height > kLargestOrdinary)
    err = av.av_dict_parse_string(&options, kind.faster, "=", ";", 0);
  if (err >= 0) err = av.avcodec_open2(e->codec, found, &options);
  if (err >= 0 && av.av_dict_count(options) > 0) err = AVERROR(EINVAL);
  av.av_dict_free(&options);
  return ErrnoOf(err);
}

AVFrame* NewPicture(AVPixelFormat format, const FrameShape& shape) {
  AVFrame* picture = av.av_frame_alloc();
  if (!picture) return nullptr;
  picture->format = format;
  picture->width = shape.width;
  picture->height = shape.height;
  TagColours(picture, shape);
  if (av.av_frame_get_buffer(picture, 0) < 0) av.av_frame_free(&picture);
  return picture;
}

int OpenSpools(Encoding* e) {
  if (!(e->given = av.av_frame_alloc())) return ENOMEM;
  if ((e->packets = OpenSpool(e->fd)) < 0) return errno;
  return OpenPlanes(&e->planes, e->fd);
}

int OpenCodec(Encoding* e, const Codec& kind) {
  if (const int err = OpenEncoder(e, kind)) return err;
  if (!(e->stream = av.avformat_new_stream(e->format, nullptr))) return ENOMEM;
  e->stream->time_base = e->codec->time_base;
  e->stream->avg_frame_rate = e->codec->framerate;  // the frames' length, the last one's too
  if (const int err = av.avcodec_parameters_from_context(e->stream->codecpar, e->codec); err < 0)
    return ErrnoOf(err);
  const AVPixelFormat to = e->shape.alpha ? AV_PIX_FMT_YUVA420P : AV_PIX_FMT_YUV420P;
  e->stream->codecpar->format = to;  // which marks the track as carrying alpha
  if (const int err = OpenConversion(&e->conversion, e->shape, to)) return err;
  if (!(e->packet = av.av_packet_alloc())) return ENOMEM;
  for (AVFrame*& picture : e->pictures)
    if (!(picture = NewPicture(to, e->shape))) return ENOMEM;
  e->kind = &kind;
  return e->shape.alpha ? OpenSpools(e) : 0;
}

// The muxer writes through our descriptor; MP4's index is moved to the front at the end by
// reading the file again, which it opens by this name.
int OpenFile(Encoding* e, const Codec& kind) {
  if (av.avformat_alloc_output_context2(&e->format, nullptr, kind.container, nullptr) < 0 ||
      !e->format)
    return ENOMEM;
  e->format->url = av.av_strdup(("/proc/self/fd/" + std::to_string(e->fd)).c_str());
  void* buffer = av.av_malloc(kIoBufferBytes);
  if (!buffer || !e->format->url) {
    av.av_free(buffer);
    return ENOMEM;
  }
  e->format->pb = av.avio_alloc_context(static_cast<unsigned char*>(buffer), kIoBufferBytes, 1, e,
                                        nullptr, WriteOut, SeekIn);
  if (!e->format->pb) {
    av.av_free(buffer);
    return ENOMEM;
  }
  e->format->flags |= AVFMT_FLAG_CUSTOM_IO | AVFMT_FLAG_BITEXACT;
  av.av_dict_set(&e->format->metadata, "encoder", kApp, 0);
  return 0;
}

// 0, or why the muxer failed: the errno of the write that failed, if one did.
int MuxError(const Encoding* e, int averror) {
  return averror < 0 && e->ioerror ? e->ioerror : ErrnoOf(averror);
}

int WriteHeader(Encoding* e, const Codec& kind) {
  AVDictionary* options = nullptr;
  int err = av.av_dict_parse_string(&options, kind.muxing, "=", ":", 0);
  if (err >= 0) err = av.avformat_write_header(e->format, &options);
  if (err >= 0 && av.av_dict_count(options) > 0) err = AVERROR(EINVAL);
  av.av_dict_free(&options);
  return MuxError(e, err);
}

int Mux(Encoding* e, AVPacket* packet) {
  av.av_packet_rescale_ts(packet, e->codec->time_base, e->stream->time_base);
  packet->stream_index = e->stream->index;
  const int err = av.av_interleaved_write_frame(e->format, packet);
  return MuxError(e, err);
}

int MuxMade(Encoding* e) { return Mux(e, e->packet); }

// A colour packet as it is kept until its alpha is made: its head, then its bytes.
struct Kept {
  std::int64_t pts, dts, duration;
  std::int32_t flags, size;
};

int KeepMade(Encoding* e) {
  const AVPacket* p = e->packet;
  const Kept head = {p->pts, p->dts, p->duration, p->flags, p->size};
  if (const int err = WriteAll(e->packets, &head, sizeof head)) return err;
  if (const int err = WriteAll(e->packets, p->data, static_cast<std::size_t>(p->size))) return err;
  ++e->kept;
  return 0;
}

// The alpha packet just made, beside the kept colour packet of the same frame, as a Matroska
// block's first addition: its 8-byte big-endian id, 1, then the packet.
int JoinMade(Encoding* e) {
  Kept head;
  if (e->paired == e->kept) return EIO;  // more alpha packets than colour ones
  if (const int err = ReadAll(e->packets, &head, sizeof head)) return err;
  if (head.pts != e->packet->pts || head.size < 0) return EIO;
  AVPacket* joined = e->joined;
  if (av.av_new_packet(joined, head.size) < 0) return ENOMEM;
  if (const int err = ReadAll(e->packets, joined->data, static_cast<std::size_t>(head.size)))
    return err;
  joined->pts = head.pts;
  joined->dts = head.dts;
  joined->duration = head.duration;
  joined->flags = head.flags;
  constexpr int kIdBytes = 8;
  std::uint8_t* added =
      av.av_packet_new_side_data(joined, AV_PKT_DATA_MATROSKA_BLOCKADDITIONAL,
                                 static_cast<std::size_t>(e->packet->size) + kIdBytes);
  if (!added) return ENOMEM;
  std::memset(added, 0, kIdBytes);
  added[kIdBytes - 1] = 1;
  std::memcpy(added + kIdBytes, e->packet->data, static_cast<std::size_t>(e->packet->size));
  ++e->paired;
  return Mux(e, joined);
}

// Everything the encoder has made, delivered.
int Drain(Encoding* e) {
  for (;;) {
    const int err = av.avcodec_receive_packet(e->codec, e->packet);
    if (err == AVERROR(EAGAIN) || err == AVERROR_EOF) return 0;
    if (err < 0) return ErrnoOf(err);
    if (e->packet->duration == 0) e->packet->duration = 1;  // so the last frame lasts its time
    if (const int failed = e->deliver(e)) return failed;
  }
}

int Send(Encoding* e, AVFrame* frame) {
  if (const int err = av.avcodec_send_frame(e->codec, frame); err < 0) return ErrnoOf(err);
  return Drain(e);
}

// The alpha plane to its spool, and the colour to the encoder: the picture less its alpha plane,
// shared with the encoder, not copied.
int SendColour(Encoding* e, AVFrame* picture) {
  if (const int err = KeepPlane(&e->planes, picture->data[3], picture->linesize[3], e->shape.width,
                                e->shape.height))
    return err;
  if (const int err = av.av_frame_ref(e->given, picture); err < 0) return ErrnoOf(err);
  e->given->format = AV_PIX_FMT_YUV420P;
  e->given->data[3] = nullptr;
  e->given->linesize[3] = 0;
  const int err = Send(e, e->given);
  av.av_frame_unref(e->given);
  return err;
}

int Encode(Encoding* e, AVFrame* picture) {
  picture->pts = e->frames;
  ++e->frames;
  return e->shape.alpha ? SendColour(e, picture) : Send(e, picture);
}

bool Quitting(Encoding* e) {
  const std::lock_guard<std::mutex> hold(e->lock);
  return e->quit;
}

// The alpha's encoder, in the colour's place: each plane as its luma, its chroma neutral.
int OpenAlpha(Encoding* e) {
  av.avcodec_free_context(&e->codec);
  av.av_frame_free(&e->given);
  e->FreePictures();  // the drawing has put its last frame
  malloc_trim(0);     // the colour encoder's heap back to the system, not kept beside the alpha's
  if (const int err = RewindPlanes(&e->planes)) return err;
  if (lseek(e->packets, 0, SEEK_SET) != 0) return errno;
  if (!(e->joined = av.av_packet_alloc())) return ENOMEM;
  if (!(e->given = NewPicture(AV_PIX_FMT_YUV420P, e->shape))) return ENOMEM;
  constexpr int kNeutral = 0x80;
  const int chromarows = (e->shape.height + 1) / 2;
  for (int i = 1; i < 3; ++i)
    std::memset(e->given->data[i], kNeutral,
                static_cast<std::size_t>(e->given->linesize[i]) * chromarows);
  e->deliver = JoinMade;
  return OpenEncoder(e, *e->kind);
}

// Once the colour's encoder is gone, so that no two are alive at once: the alpha planes
// encoded in their order, each packet written with its frame's colour.
int AddAlpha(Encoding* e) {
  if (const int err = OpenAlpha(e)) return err;
  for (int n = 0; n < e->frames; ++n) {
    if (Quitting(e)) return ECANCELED;
    if (const int err = av.av_frame_make_writable(e->given); err < 0) return ErrnoOf(err);
    if (const int err = TakePlane(&e->planes, e->given->data[0], e->given->linesize[0],
                                  e->shape.width, e->shape.height))
      return err;
    e->given->pts = n;
    if (const int err = Send(e, e->given)) return err;
  }
  if (const int err = Send(e, nullptr)) return err;
  return e->paired == e->kept ? 0 : EIO;
}

int Complete(Encoding* e) {
  if (const int err = Send(e, nullptr)) return err;
  if (e->shape.alpha) {
    if (const int err = AddAlpha(e)) return err;
  }
  return MuxError(e, av.av_write_trailer(e->format));
}

struct FreeFrame {
  void operator()(AVFrame* frame) const { av.av_frame_free(&frame); }
};
using Queued = std::unique_ptr<AVFrame, FreeFrame>;

// The next picture to encode, or nothing when the frames have ended or the file is let go.
bool Next(Encoding* e, Queued* picture) {
  std::unique_lock<std::mutex> held(e->lock);
  e->moved.wait(held, [e] { return e->quit || e->ended || !e->queue.empty(); });
  if (e->quit || e->queue.empty()) return false;
  picture->reset(e->queue.front());
  e->queue.pop_front();
  e->moved.notify_all();
  return true;
}

void Encoder(std::shared_ptr<Encoding> e) {
  sigset_t all;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, nullptr);  // the drawing answers the signals
  int err = 0;
  try {
    Queued picture;
    while (!err && Next(e.get(), &picture)) {
      err = Encode(e.get(), picture.get());
      picture.reset();  // the drawing may convert into it again
      const std::lock_guard<std::mutex> hold(e->lock);
      e->moved.notify_all();
    }
    if (!err && !Quitting(e.get())) err = Complete(e.get());
  } catch (const std::bad_alloc&) {
    err = ENOMEM;
  }
  const std::lock_guard<std::mutex> hold(e->lock);
  e->error = err;
  e->done = true;
  e->moved.notify_all();
}

int Begin(const Codec& kind, VideoRecording* v, DescriptorSink* sink, const FrameShape& shape) {
  av.av_log_set_callback(Heard);
  memoryshort = false;
  v->current = std::make_shared<Encoding>();
  Encoding* e = v->current.get();
  e->sink = sink;
  e->fd = sink->fd;
  e->shape = shape;
  e->deliver = shape.alpha ? KeepMade : MuxMade;
  if (const int err = OpenFile(e, kind)) return err;
  if (const int err = OpenCodec(e, kind)) return err;
  if (const int err = WriteHeader(e, kind)) return err;
  try {
    v->encoder = std::thread(Encoder, v->current);
  } catch (const std::system_error&) {
    return ENOMEM;  // no room for the thread's stack
  }
  return 0;
}

std::string Prepare(void*, const FrameShape&) { return LoadAvLibs(); }

int BeginWebm(void* state, DescriptorSink* sink, const FrameShape& shape) {
  return Begin(kVp9, Of(state), sink, shape);
}
int BeginMp4(void* state, DescriptorSink* sink, const FrameShape& shape) {
  return Begin(kH264, Of(state), sink, shape);
}
int BeginMkv(void* state, DescriptorSink* sink, const FrameShape& shape) {
  return Begin(kVp9Mkv, Of(state), sink, shape);
}

// Of the pictures, one that neither the queue nor the encoder still holds.
AVFrame* Free(const Encoding* e) {
  for (AVFrame* picture : e->pictures)
    if (av.av_frame_is_writable(picture)) return picture;
  return nullptr;
}

// Waits, seeing a stop signal, until the encoder has finished or, while not finishing, has room
// in its queue and, when one is asked for, a free picture.
int AwaitEncoder(Encoding* e, std::unique_lock<std::mutex>* held, bool finishing,
                 AVFrame** picture = nullptr) {
  for (;;) {
    if (e->done) return e->error ? e->error : (finishing ? 0 : EIO);
    if (!finishing && e->queue.size() < kQueueFrames && (!picture || (*picture = Free(e))))
      return 0;
    if (stopsignal) return ECANCELED;
    e->moved.wait_for(*held, kLookAgain);
  }
}

// A changed screen is converted into a free picture; an unchanged one is the last picture again.
int PutRows(void* state, RowMaker rows, void* context, double) {
  Encoding* e = Of(state)->current.get();
  std::unique_lock<std::mutex> held(e->lock);
  AVFrame* picture = nullptr;
  if (const int err = AwaitEncoder(e, &held, false, rows ? &picture : nullptr)) return err;
  if (rows) {
    held.unlock();
    if (const int err = ConvertScreen(&e->conversion, rows, context, picture)) return err;
    held.lock();
    e->last = picture;
  }
  if (!e->last) return EIO;
  AVFrame* queued = av.av_frame_clone(e->last);
  if (!queued) return ENOMEM;
  e->queue.push_back(queued);
  e->moved.notify_all();
  return 0;
}

int Finish(void* state, double, int* frames) {
  Encoding* e = Of(state)->current.get();
  std::unique_lock<std::mutex> held(e->lock);
  e->ended = true;
  e->moved.notify_all();
  if (const int err = AwaitEncoder(e, &held, true)) return err;
  *frames = e->frames;
  struct stat st;
  if (fstat(e->fd, &st) != 0) return errno;
  e->sink->total = static_cast<std::size_t>(st.st_size);
  return 0;
}

// A file no longer wanted is let go at once: the thread is waited for only a moment, and left
// to end on its own should a frame keep it longer.
void Close(void* state, bool wanted) {
  VideoRecording* v = Of(state);
  if (!v->current) return;
  Encoding* e = v->current.get();
  if (!wanted) {
    const std::lock_guard<std::mutex> hold(e->io);
    e->wanted = false;
  }
  if (v->encoder.joinable()) {
    std::unique_lock<std::mutex> held(e->lock);
    e->quit = true;
    e->moved.notify_all();
    const bool done = e->moved.wait_for(held, kStopWait, [e] { return e->done; });
    held.unlock();
    if (done) {
      v->encoder.join();
    } else {
      v->encoder.detach();
    }
  }
  v->current.reset();
}

std::shared_ptr<void> Make() { return std::make_shared<VideoRecording>(); }

}  // namespace

const FrameWriter kWebmWriter = {kVideoFps, Make,   Prepare, BeginWebm,
                                 nullptr,   Finish, Close,   PutRows};
const FrameWriter kMp4Writer = {kVideoFps, Make,   Prepare, BeginMp4,
                                nullptr,   Finish, Close,   PutRows};
const FrameWriter kMkvWriter = {kVideoFps, Make,   Prepare, BeginMkv,
                                nullptr,   Finish, Close,   PutRows};
