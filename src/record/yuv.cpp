// Converting the screen for the video encoders, band by band, as yuv.h says.
#include "yuv.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "colours.h"
#include "stopping.h"

namespace {

constexpr int kBandRows = 16;  // rows of the screen converted at a time
// A chroma row of the last two luma rows of a band also takes in the next band's first row, so
// each band is converted with the next two rows as a picture of its own: its rows come out as
// they do from the whole screen, and a band can be left out. The extra rows land in the next
// band's place, which is converted or filled after it.
constexpr int kBandOverlap = 2;  // rows

// The screen's full-range RGB into limited-range YUV by BT.709's coefficients for HD; libswscale
// converts by BT.601's unless told otherwise.
void ConvertBy(SwsContext* scale, const FrameShape& shape) {
  if (ColoursFor(shape.width, shape.height) != VideoColours::kBt709) return;
  constexpr int kUnchanged = 1 << 16;  // brightness 0, contrast and saturation 1 in 16.16
  const int* bt709 = av.sws_getCoefficients(SWS_CS_ITU709);
  av.sws_setColorspaceDetails(scale, bt709, 1, bt709, 0, 0, kUnchanged, kUnchanged);
}

// Reads as RGB32 with or without alpha: libswscale's vector code takes that, not 0RGB32, and the
// alpha byte is not read for a picture without alpha.
SwsContext* NewScale(const FrameShape& shape, int rows, AVPixelFormat to) {
  SwsContext* scale = av.sws_getContext(shape.width, rows, AV_PIX_FMT_RGB32, shape.width, rows, to,
                                        SWS_AREA | SWS_FULL_CHR_H_INP, nullptr, nullptr, nullptr);
  if (scale) ConvertBy(scale, shape);
  return scale;
}

int OpenBands(Conversion* c, AVPixelFormat to) {
  const int height = c->shape.height;
  int top = 0;
  while (height - top > kBandRows + kBandOverlap) top += kBandRows;
  c->lastrows = height - top;
  c->scale = NewScale(c->shape, kBandRows + kBandOverlap, to);
  c->lastscale = NewScale(c->shape, c->lastrows, to);
  c->band.resize(static_cast<std::size_t>(c->shape.width) * (kBandRows + kBandOverlap));
  return c->scale && c->lastscale ? 0 : ENOMEM;
}

// The screen into the picture a band of rows at a time, so its RGB is never whole in memory.
int ConvertWhole(Conversion* c, RowMaker rows, void* context, AVFrame* picture) {
  const int width = c->shape.width;
  const int stride[1] = {width * static_cast<int>(sizeof(Pixel))};
  const std::uint8_t* from[1] = {reinterpret_cast<const std::uint8_t*>(c->band.data())};
  for (int top = 0; top < c->shape.height; top += kBandRows) {
    if (stopsignal) return ECANCELED;
    const int n = std::min(kBandRows, c->shape.height - top);
    for (int y = 0; y < n; ++y)
      rows(context, top + y, &c->band[static_cast<std::size_t>(y) * width]);
    if (av.sws_scale(c->scale, from, stride, top, n, picture->data, picture->linesize) < 0)
      return ENOMEM;
  }
  return 0;
}

// The planes' rows from luma row top on, as a picture of their own.
void PlanesFrom(const AVFrame* picture, int top, std::uint8_t* planes[4]) {
  for (int i = 0; i < 4; ++i) {
    const int y = i == 1 || i == 2 ? top / 2 : top;
    planes[i] = picture->data[i]
                    ? picture->data[i] + static_cast<std::ptrdiff_t>(y) * picture->linesize[i]
                    : nullptr;
  }
}

// The band's n rows in the band buffer, all of one colour.
bool Flat(const Conversion* c, int n) {
  const auto end = c->band.begin() + static_cast<std::ptrdiff_t>(c->shape.width) * n;
  const Pixel first = c->band.front();
  return std::all_of(c->band.begin(), end, [first](Pixel p) { return p == first; });
}

// n luma rows and their chroma rows of the picture from top on, each plane all the value given.
void Fill(const Conversion* c, AVFrame* picture, int top, int n, const std::uint8_t value[4]) {
  std::uint8_t* planes[4];
  PlanesFrom(picture, top, planes);
  for (int i = 0; i < 4; ++i) {
    if (!planes[i]) continue;
    const bool chroma = i == 1 || i == 2;
    const int rows = chroma ? (n + 1) / 2 : n;
    const int width = chroma ? (c->shape.width + 1) / 2 : c->shape.width;
    for (int y = 0; y < rows; ++y)
      std::memset(planes[i] + static_cast<std::ptrdiff_t>(y) * picture->linesize[i], value[i],
                  static_cast<std::size_t>(width));
  }
}

// What the conversion made of a band all of one colour, kept when every plane came out all of
// one value, so that the next such band is filled with it instead.
void KeepFlat(Conversion* c, const AVFrame* picture, int top, int n) {
  std::uint8_t* planes[4];
  PlanesFrom(picture, top, planes);
  std::uint8_t value[4] = {};
  for (int i = 0; i < 4; ++i)
    if (planes[i]) value[i] = planes[i][0];
  for (int i = 0; i < 4; ++i) {
    if (!planes[i]) continue;
    const bool chroma = i == 1 || i == 2;
    const int rows = chroma ? n / 2 : n;
    const int width = chroma ? (c->shape.width + 1) / 2 : c->shape.width;
    for (int y = 0; y < rows; ++y) {
      const std::uint8_t* row = planes[i] + static_cast<std::ptrdiff_t>(y) * picture->linesize[i];
      if (std::any_of(row, row + width, [&](std::uint8_t v) { return v != value[i]; })) return;
    }
  }
  c->flat = true;
  c->flatpixel = c->band.front();
  std::memcpy(c->flatvalue, value, sizeof value);
}

// One band of n rows from top on, its rows already in the band buffer, by scale, made for n rows.
int ConvertBand(Conversion* c, SwsContext* scale, AVFrame* picture, int top, int n) {
  const bool flat = Flat(c, n);
  if (flat && c->flat && c->band.front() == c->flatpixel) {
    Fill(c, picture, top, n, c->flatvalue);
    return 0;
  }
  const int stride[1] = {c->shape.width * static_cast<int>(sizeof(Pixel))};
  const std::uint8_t* from[1] = {reinterpret_cast<const std::uint8_t*>(c->band.data())};
  std::uint8_t* planes[4];
  PlanesFrom(picture, top, planes);
  if (av.sws_scale(scale, from, stride, 0, n, planes, picture->linesize) < 0) return ENOMEM;
  if (flat) KeepFlat(c, picture, top, n);
  return 0;
}

// Band by band, each with the two rows after it; those two are read once, moved up for the next.
int ConvertBanded(Conversion* c, RowMaker rows, void* context, AVFrame* picture) {
  const auto width = static_cast<std::size_t>(c->shape.width);
  const int lasttop = c->shape.height - c->lastrows;
  int have = 0;  // rows of the band already read
  for (int top = 0; top <= lasttop; top += kBandRows) {
    if (stopsignal) return ECANCELED;
    const bool lastband = top == lasttop;
    const int n = lastband ? c->lastrows : kBandRows + kBandOverlap;
    for (int y = have; y < n; ++y) rows(context, top + y, &c->band[y * width]);
    if (const int err = ConvertBand(c, lastband ? c->lastscale : c->scale, picture, top, n))
      return err;
    std::copy_n(c->band.begin() + static_cast<std::ptrdiff_t>(kBandRows * width),
                kBandOverlap * width, c->band.begin());
    have = kBandOverlap;
  }
  return 0;
}

}  // namespace

int OpenConversion(Conversion* c, const FrameShape& shape, AVPixelFormat to, bool banded) {
  c->shape = shape;
  if (!banded || shape.height % 2 != 0) {
    c->scale = NewScale(shape, shape.height, to);
    c->band.resize(static_cast<std::size_t>(shape.width) * kBandRows);
    return c->scale ? 0 : ENOMEM;
  }
  return OpenBands(c, to);
}

void CloseConversion(Conversion* c) {
  av.sws_freeContext(c->scale);
  av.sws_freeContext(c->lastscale);
  *c = Conversion();
}

int ConvertScreen(Conversion* c, RowMaker rows, void* context, AVFrame* picture) {
  return c->lastscale ? ConvertBanded(c, rows, context, picture)
                      : ConvertWhole(c, rows, context, picture);
}
