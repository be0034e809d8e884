// The picture's geometry and its pixels. Scaled strip columns are counted from the strip's own
// start, not the picture's edge, so that the mapping of a column never depends on where the view
// stands: what was shown stays right when it is moved along with the strip.
#include "picture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr int kLevels = 256;  // values of one colour in a pixel of the memory screen
constexpr int kMostLevel = kLevels - 1;
constexpr bool kHostMsbFirst = __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__;

// Each colour's 8 bits, placed and scaled for the window's pixel.
struct Channels {
  std::uint32_t red[kLevels], green[kLevels], blue[kLevels];
};

void FillChannel(std::uint32_t* table, unsigned long mask) {
  int shift = 0;
  while (mask && !(mask & 1)) {
    mask >>= 1;
    ++shift;
  }
  for (int i = 0; i < kLevels; ++i)
    table[i] = static_cast<std::uint32_t>((i * mask + kMostLevel / 2) / kMostLevel << shift);
}

void FillChannels(const Pixels& to, Channels* c) {
  FillChannel(c->red, to.red);
  FillChannel(c->green, to.green);
  FillChannel(c->blue, to.blue);
}

std::uint32_t Converted(std::uint32_t p, const Channels& c) {
  return c.red[(p >> _rgb_r_shift_32) & kMostLevel] | c.green[(p >> _rgb_g_shift_32) & kMostLevel] |
         c.blue[(p >> _rgb_b_shift_32) & kMostLevel];
}

void Put(char* out, std::uint32_t v, const Pixels& to) {
  for (int i = 0; i < to.bytes; ++i) {
    const int byte = to.msbfirst ? to.bytes - 1 - i : i;
    out[i] = static_cast<char>(v >> (8 * byte));
  }
}

void ConvertRow(const std::uint32_t* in, const std::vector<int>& columns, const Channels& c,
                char* out, const Pixels& to) {
  if (to.bytes == 4 && to.msbfirst == kHostMsbFirst) {
    for (std::size_t i = 0; i < columns.size(); ++i) {
      const std::uint32_t v = Converted(in[columns[i]], c);
      std::memcpy(out + 4 * i, &v, 4);
    }
    return;
  }
  for (std::size_t i = 0; i < columns.size(); ++i)
    Put(out + to.bytes * i, Converted(in[columns[i]], c), to);
}

int Rounded(double v) { return static_cast<int>(std::lround(v)); }

// The first scaled column or row that shows strip column or row n.
long long FirstShowing(double k, long long n) {
  return static_cast<long long>(std::ceil(static_cast<double>(n) * k - 0.5));
}

}  // namespace

Box Letterbox(int screenw, int screenh, int windoww, int windowh) {
  if (screenw <= 0 || screenh <= 0 || windoww <= 0 || windowh <= 0) return {0, 0, 0, 0};
  int w = windoww, h = windowh;
  if (static_cast<long long>(windoww) * screenh <= static_cast<long long>(windowh) * screenw) {
    h = std::clamp(Rounded(static_cast<double>(windoww) * screenh / screenw), 1, windowh);
  } else {
    w = std::clamp(Rounded(static_cast<double>(windowh) * screenw / screenh), 1, windoww);
  }
  return {(windoww - w) / 2, (windowh - h) / 2, w, h};
}

double Scale(const Box& picture, int screenw, int screenh) {
  return std::min(static_cast<double>(picture.w) / screenw,
                  static_cast<double>(picture.h) / screenh);
}

View ViewAt(double k, long long moved) {
  View v;
  v.k = k;
  v.moved = moved;
  v.origin = std::llround(static_cast<double>(moved) * k);
  return v;
}

int ScreenColumn(const View& v, int x, int screenw) {
  const auto strip = static_cast<long long>(std::floor((v.origin + x + 0.5) / v.k));
  return static_cast<int>(std::clamp(strip - v.moved, 0LL, screenw - 1LL));
}

int ScreenRow(const View& v, int y, int screenh) {
  return std::clamp(static_cast<int>(std::floor((y + 0.5) / v.k)), 0, screenh - 1);
}

Box PictureOf(const View& v, long long x0, int y0, long long x1, int y1, int w, int h) {
  const long long left = std::max(0LL, FirstShowing(v.k, x0) - v.origin - 1);
  const long long right = std::min<long long>(w, FirstShowing(v.k, x1) - v.origin + 1);
  const long long top = std::max(0LL, FirstShowing(v.k, y0) - 1);
  const long long bottom = std::min<long long>(h, FirstShowing(v.k, y1) + 1);
  if (left >= right || top >= bottom) return {0, 0, 0, 0};
  return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
          static_cast<int>(bottom - top)};
}

unsigned long WindowPixel(int colour, const Pixels& to) {
  Channels c;
  FillChannels(to, &c);
  return Converted(static_cast<std::uint32_t>(colour), c);
}

// Rows of the picture that show the same screen row are copied from the one above.
void DrawPicture(BITMAP* from, const View& v, const Box& r, const Pixels& to) {
  if (r.w <= 0 || r.h <= 0) return;
  std::vector<int> columns(r.w);
  for (int i = 0; i < r.w; ++i) columns[i] = ScreenColumn(v, r.x + i, from->w);
  Channels c;
  FillChannels(to, &c);
  int lastrow = -1;
  const char* last = nullptr;
  for (int y = r.y; y < r.y + r.h; ++y) {
    char* out = to.data + static_cast<long>(y) * to.pitch + static_cast<long>(r.x) * to.bytes;
    const int row = ScreenRow(v, y, from->h);
    if (row == lastrow) {
      std::memcpy(out, last, static_cast<std::size_t>(r.w) * to.bytes);
      continue;
    }
    ConvertRow(reinterpret_cast<const std::uint32_t*>(from->line[row]), columns, c, out, to);
    lastrow = row;
    last = out;
  }
}

Update WholeUpdate(int w, int h) {
  Update u;
  u.whole = true;
  u.made[u.count++] = {0, 0, w, h};
  return u;
}

// Columns that come into view on the right are new; a move back, or as far as the picture is
// wide, leaves nothing worth moving.
Update PlanUpdate(const View& was, const View& now, const StripArea* drawn, int areas, int w,
                  int h) {
  const long long step = now.origin - was.origin;
  if (step < 0 || step >= w || was.k != now.k) return WholeUpdate(w, h);
  Update u;
  u.moved = static_cast<int>(step);
  if (u.moved > 0) u.made[u.count++] = {w - u.moved, 0, u.moved, h};
  for (int i = 0; i < areas; ++i) {
    const StripArea& a = drawn[i];
    const Box b = PictureOf(now, a.x0, a.y0, a.x1, a.y1, w, h);
    if (b.w > 0) u.made[u.count++] = b;
  }
  return u;
}
