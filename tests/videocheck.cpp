// Reading a recorded video back: FFmpeg's demuxer and decoder, as a player has them, libswscale
// back to RGB, and a clock of whole numbers for the moments of the frames.
#include "videocheck.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "colours.h"
#include "geometry.h"
#include "mode.h"
#include "scale.h"
#include "stroke.h"

namespace {

constexpr int kFps = 30;
constexpr long long kStampsPerSecond = 1400;
constexpr double kSame = 99;  // dB, for frames with no difference at all

// Past the right edge lies the paper the strip brings in next.
Pixel OnStrip(BITMAP* bmp, int x, int y) {
  return x < bmp->w ? ScreenPixel(bmp, x, y) : PixelOf(paper);
}

// At half size the fours move with the strip: they start one column in after an odd move.
Pixel Shown(BITMAP* bmp, int x, int y, bool half) {
  if (!half) return ScreenPixel(bmp, x, y);
  const int left = 2 * x + static_cast<int>(StripMoved(stripmoves) % 2);
  const Pixel four[4] = {OnStrip(bmp, left, 2 * y), OnStrip(bmp, left + 1, 2 * y),
                         OnStrip(bmp, left, 2 * y + 1), OnStrip(bmp, left + 1, 2 * y + 1)};
  return Mix(four);
}

// The sum of the squared differences of red, green and blue between frame and the screen as a
// frame of that size shows it (at half size, each pixel the average of four in linear light).
double SumOfSquares(const std::vector<std::uint32_t>& frame, int width, int height, BITMAP* bmp) {
  const bool half = width * 2 == bmp->w;
  double squares = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const Pixel a = frame[static_cast<std::size_t>(y) * width + x];
      const Pixel b = Shown(bmp, x, y, half);
      for (int shift = 0; shift <= 16; shift += 8) {
        const double d = static_cast<double>(a >> shift & 0xFF) - (b >> shift & 0xFF);
        squares += d * d;
      }
    }
  return squares;
}

// PSNR in dB over the red, green and blue of every pixel, from their squared differences.
double PsnrOf(double squares, int width, int height) {
  if (squares == 0) return kSame;
  return 10 * std::log10(255.0 * 255.0 * 3.0 * width * height / squares);
}

// The fresh run: which frame is due next, and the clock's place in the pass.
struct Along {
  const VideoRead* video = nullptr;
  VideoDecoder* decoder = nullptr;
  std::vector<double> psnr;
  int pace = 0;
  long long stamps = 0, curves = 0, instamp = 0, samples = 1;
  std::vector<std::uint32_t> next;  // the next frame due, decoded ahead
  bool decoded = false;
  double earlysse = -1;             // the next frame against the screen one stamp before its moment
  std::vector<std::uint32_t> late;  // the last frame compared, waiting for one stamp more
  double latesse = -1;              // and its own error
  int misplaced = 0;
  std::vector<double> atcurves;
};
Along along;

// Frame n is due once n / 30 s is no later than the next stamp's moment; ahead counts stamps
// not yet made, within the curve.
bool Due(long long n, long long ahead = 0) {
  if (along.pace == 0) return n * kStampsPerSecond <= kFps * (along.stamps + ahead);
  if (along.curves == 0 || along.instamp + ahead > along.samples) return n == 0;
  return n * along.samples * along.pace <=
         kFps * ((along.curves - 1) * along.samples + along.instamp + ahead);
}

double Sse(const std::vector<std::uint32_t>& frame) {
  return frame.empty() ? 1e300
                       : SumOfSquares(frame, along.video->width, along.video->height, screen);
}

const std::vector<std::uint32_t>& Next() {
  if (!along.decoded) along.next = along.decoder->Next();
  along.decoded = true;
  return along.next;
}

void Compare() {
  const std::vector<std::uint32_t>& frame = Next();
  const double sse = Sse(frame);
  if (along.earlysse >= 0 && along.earlysse < sse) ++along.misplaced;
  along.earlysse = -1;
  along.psnr.push_back(frame.empty() ? 0 : PsnrOf(sse, along.video->width, along.video->height));
  along.late = frame;
  along.latesse = sse;
  along.decoded = false;
}

std::size_t Left() { return along.video->frames() - along.psnr.size(); }

// A frame taken a stamp early or late is closer to that stamp's screen than to its own.
void CompareDue(bool stamped) {
  if (stamped && along.latesse >= 0 && Sse(along.late) < along.latesse) ++along.misplaced;
  along.latesse = -1;
  // A frame due after a curve's last stamp, or at its start, shows the screen at a curve's start.
  const bool curveend = !stamped || along.instamp == along.samples;
  while (Left() > 0 && Due(static_cast<long long>(along.psnr.size()))) {
    Compare();
    if (curveend) along.atcurves.push_back(along.psnr.back());
  }
  if (Left() > 0 && Due(static_cast<long long>(along.psnr.size()), 1)) along.earlysse = Sse(Next());
}

}  // namespace

struct VideoDecoder::Codec {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;
  SwsContext* scale = nullptr;
  int stream = -1;
  bool flushed = false;
  bool alpha = false;

  ~Codec() {
    sws_freeContext(scale);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
  }

  bool Open(const char* path) {
    av_log_set_level(AV_LOG_ERROR);
    if (avformat_open_input(&format, path, nullptr, nullptr) < 0 ||
        avformat_find_stream_info(format, nullptr) < 0)
      return false;
    const AVCodec* decoder = nullptr;
    stream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (alpha) decoder = avcodec_find_decoder_by_name("libvpx-vp9");
    if (stream < 0 || !decoder || !(codec = avcodec_alloc_context3(decoder)) ||
        avcodec_parameters_to_context(codec, format->streams[stream]->codecpar) < 0)
      return false;
    codec->thread_count = 1;
    return avcodec_open2(codec, decoder, nullptr) >= 0 && (packet = av_packet_alloc()) &&
           (frame = av_frame_alloc());
  }

  // The next frame the decoder gives, fed packets as it asks.
  bool Decode() {
    for (;;) {
      const int got = avcodec_receive_frame(codec, frame);
      if (got == 0) return true;
      if (got != AVERROR(EAGAIN) || flushed) return false;
      int read;
      while ((read = av_read_frame(format, packet)) == 0 && packet->stream_index != stream)
        av_packet_unref(packet);
      if (read < 0) {
        flushed = true;
        avcodec_send_packet(codec, nullptr);
        continue;
      }
      const int sent = avcodec_send_packet(codec, packet);
      av_packet_unref(packet);
      if (sent < 0) return false;
    }
  }
};

bool ReadVideo(const char* path, VideoRead* video) {
  VideoDecoder::Codec c;
  if (!c.Open(path)) return false;
  const AVStream* st = c.format->streams[c.stream];
  video->path = path;
  video->container = c.format->iformat->name;
  video->codec = c.codec->codec->name;
  video->width = st->codecpar->width;
  video->height = st->codecpar->height;
  const AVDictionaryEntry* alpha = av_dict_get(st->metadata, "alpha_mode", nullptr, 0);
  video->alpha = alpha && std::string(alpha->value) == "1";
  video->durationms = c.format->duration == AV_NOPTS_VALUE ? 0 : c.format->duration / 1000.0;
  while (c.Decode()) {
    video->ms.push_back(av_rescale_q(c.frame->best_effort_timestamp, st->time_base, {1, 1000}));
    video->keys.push_back(c.frame->key_frame != 0);
  }
  return c.flushed;
}

VideoDecoder::VideoDecoder(const VideoRead& video, bool alpha) : codec_(new Codec) {
  codec_->alpha = alpha;
  if (!codec_->Open(video.path.c_str())) avcodec_free_context(&codec_->codec);
}

VideoDecoder::~VideoDecoder() { delete codec_; }

std::vector<std::uint32_t> VideoDecoder::Next() {
  std::vector<std::uint32_t> rgb;
  if (!codec_->codec || !codec_->Decode()) return rgb;
  const AVFrame* f = codec_->frame;
  codec_->scale = sws_getCachedContext(
      codec_->scale, f->width, f->height, static_cast<AVPixelFormat>(f->format), f->width,
      f->height, codec_->alpha ? AV_PIX_FMT_RGB32 : AV_PIX_FMT_0RGB32,
      SWS_BILINEAR | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr, nullptr, nullptr);
  if (!codec_->scale) return rgb;
  rgb.resize(static_cast<std::size_t>(f->width) * f->height);
  std::uint8_t* to[1] = {reinterpret_cast<std::uint8_t*>(rgb.data())};
  const int stride[1] = {f->width * 4};
  sws_scale(codec_->scale, f->data, f->linesize, 0, f->height, to, stride);
  if (!codec_->alpha)
    for (std::uint32_t& p : rgb) p &= 0xFFFFFF;
  return rgb;
}

std::vector<double> PsnrAlongPass(const VideoRead& video, const Pass& pass, int pace,
                                  int* misplaced, std::vector<double>* atcurves) {
  VideoDecoder decoder(video);
  along = Along();
  along.video = &video;
  along.decoder = &decoder;
  along.pace = pace;
  clear_to_color(screen, 0);
  t = 0;
  Mode comparing;
  comparing.curvestart = [](void*, const int*, int samples) {
    ++along.curves;
    along.samples = samples;
    along.instamp = 0;
    CompareDue(false);
  };
  comparing.stampmade = [](void*) {
    ++along.stamps;
    ++along.instamp;
    CompareDue(true);
  };
  RunIn(comparing, pass);
  while (Left() > 0) Compare();
  if (misplaced) *misplaced = along.misplaced;
  if (atcurves) *atcurves = along.atcurves;
  return along.psnr;
}
