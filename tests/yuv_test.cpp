// The screen converted for the video encoders band by band, bands of bare paper filled from what
// their colour came to before, must come out byte for byte as the whole screen converted at once.
#include "yuv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace {

struct Screen {
  int w, h;
  std::vector<Pixel> pixels;
};

void RowOf(void* context, int y, Pixel* out) {
  const Screen* s = static_cast<const Screen*>(context);
  std::copy_n(s->pixels.begin() + static_cast<std::ptrdiff_t>(y) * s->w, s->w, out);
}

AVFrame* Picture(AVPixelFormat format, int w, int h) {
  AVFrame* picture = av.av_frame_alloc();
  picture->format = format;
  picture->width = w;
  picture->height = h;
  EXPECT_GE(av.av_frame_get_buffer(picture, 0), 0);
  return picture;
}

// The first plane and row where the pictures differ, or "".
std::string Difference(const AVFrame* a, const AVFrame* b, int w, int h) {
  for (int i = 0; i < 4 && a->data[i]; ++i) {
    const bool chroma = i == 1 || i == 2;
    const int rows = chroma ? (h + 1) / 2 : h, width = chroma ? (w + 1) / 2 : w;
    for (int y = 0; y < rows; ++y)
      if (!std::equal(a->data[i] + y * a->linesize[i], a->data[i] + y * a->linesize[i] + width,
                      b->data[i] + y * b->linesize[i]))
        return "plane " + std::to_string(i) + " row " + std::to_string(y);
  }
  return "";
}

// Paper, a band's worth of another flat colour, and ink scattered over the rows where bands
// meet and the last band's; each look moves the ink, and the last is bare paper.
void Paint(Screen* s, int look, bool alpha, std::mt19937* random) {
  const Pixel paper = alpha ? 0x00000000 : 0xFF1E3C78, other = 0xFFC8A014;
  std::fill(s->pixels.begin(), s->pixels.end(), paper);
  if (look == 2) return;
  for (int y = 32 + look; y < std::min(s->h, 50 + look); ++y)
    std::fill_n(s->pixels.begin() + y * s->w, s->w, other);
  std::uniform_int_distribution<Pixel> any;
  for (int y : {15, 16, 17, 18, s->h / 2 + look, s->h - 9, s->h - 2, s->h - 1})
    for (int x = look; x < s->w; x += 7)
      s->pixels[y * s->w + x] = any(*random) | (alpha ? 0 : 0xFF000000);
}

TEST(YuvTest, BandsComeOutAsTheWholeScreenConvertedAtOnce) {
  ASSERT_EQ(LoadAvLibs(), "");
  const struct {
    int w, h;
    bool alpha;
  } kShapes[] = {{1920, 1080, false}, {1366, 768, true}, {640, 50, false}, {98, 34, true}};
  std::mt19937 random(7);
  for (const auto& shape : kShapes) {
    SCOPED_TRACE(std::to_string(shape.w) + "x" + std::to_string(shape.h));
    FrameShape frame;
    frame.width = shape.w, frame.height = shape.h, frame.alpha = shape.alpha;
    const AVPixelFormat to = shape.alpha ? AV_PIX_FMT_YUVA420P : AV_PIX_FMT_YUV420P;
    Conversion banded, whole;
    ASSERT_EQ(OpenConversion(&banded, frame, to), 0);
    ASSERT_EQ(OpenConversion(&whole, frame, to, false), 0);
    ASSERT_NE(banded.lastscale, nullptr);  // an even height is converted in bands
    AVFrame* a = Picture(to, shape.w, shape.h);
    AVFrame* b = Picture(to, shape.w, shape.h);
    Screen screen{shape.w, shape.h,
                  std::vector<Pixel>(static_cast<std::size_t>(shape.w) * shape.h)};
    for (int look = 0; look < 3; ++look) {
      Paint(&screen, look, shape.alpha, &random);
      ASSERT_EQ(ConvertScreen(&banded, RowOf, &screen, a), 0);
      ASSERT_EQ(ConvertScreen(&whole, RowOf, &screen, b), 0);
      EXPECT_EQ(Difference(a, b, shape.w, shape.h), "") << "look " << look;
    }
    EXPECT_TRUE(banded.flat);  // paper bands were filled, not converted, after the first
    av.av_frame_free(&a);
    av.av_frame_free(&b);
    CloseConversion(&banded);
    CloseConversion(&whole);
  }
}

}  // namespace
