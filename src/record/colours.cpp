// The colours of a recording: linear-light averaging for half size, the distinct colours of a
// pen gathered in a fixed table of one bit a colour, and the GIF palette built from them.
#include "colours.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int kLinearSteps = 16384;           // resolution of the table back from linear light
constexpr std::size_t kAllColours = 1 << 24;  // every 0xRRGGBB
constexpr int kWordBits = 64;

Pixel Rgb(int r, int g, int b) { return static_cast<Pixel>(r << 16 | g << 8 | b); }

// A colour value of a bitmap of this depth as a pixel.
Pixel AtDepth(int depth, int c) {
  return Rgb(getr_depth(depth, c), getg_depth(depth, c), getb_depth(depth, c));
}

int Red(Pixel p) { return p >> 16 & 0xFF; }
int Green(Pixel p) { return p >> 8 & 0xFF; }
int Blue(Pixel p) { return p & 0xFF; }

// The sRGB transfer functions.
double Linear(int v) {
  const double c = v / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

int Encoded(double linear) {
  const double c = linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
  return static_cast<int>(std::lround(std::clamp(c, 0.0, 1.0) * 255));
}

struct Tables {
  double linear[256];
  int encoded[kLinearSteps + 1];
};

const Tables& Light() {
  static const Tables tables = [] {
    Tables t{};
    for (int v = 0; v < 256; ++v) t.linear[v] = Linear(v);
    for (int i = 0; i <= kLinearSteps; ++i)
      t.encoded[i] = Encoded(static_cast<double>(i) / kLinearSteps);
    return t;
  }();
  return tables;
}

// One bit for each of the 2^24 colours: two megabytes whatever the pen's size.
class ColourSet {
 public:
  ColourSet() : bits_(kAllColours / kWordBits) {}
  void Add(Pixel p) { bits_[p / kWordBits] |= std::uint64_t{1} << (p % kWordBits); }
  std::vector<Pixel> AllBut(Pixel background) const {
    std::vector<Pixel> out;
    for (std::size_t w = 0; w < bits_.size(); ++w)
      for (std::uint64_t b = bits_[w]; b != 0; b &= b - 1) {
        const Pixel p = static_cast<Pixel>(w * kWordBits + __builtin_ctzll(b));
        if (p != background) out.push_back(p);
      }
    return out;
  }

 private:
  std::vector<std::uint64_t> bits_;
};

void AddOwnColours(BITMAP* pen, ColourSet* set) {
  const int mask = bitmap_mask_color(pen);
  for (int y = 0; y < pen->h; ++y)
    for (int x = 0; x < pen->w; ++x)
      if (getpixel(pen, x, y) != mask) set->Add(ScreenPixel(pen, x, y));
}

// Smooth ink's edge: each colour over the paper at every partial coverage.
void AddBlends(const std::vector<Pixel>& own, Pixel background, ColourSet* set) {
  for (Pixel c : own)
    for (int a = 1; a < kFullCoverage; ++a) set->Add(Over(c, a, background));
}

void AddQuarters(const std::vector<Pixel>& own, Pixel background, ColourSet* set) {
  for (Pixel c : own)
    for (int part = 1; part <= 4; ++part) {
      const Pixel four[4] = {c, part > 1 ? c : background, part > 2 ? c : background,
                             part > 3 ? c : background};
      set->Add(Mix(four));
    }
}

void AddGridAverages(BITMAP* pen, Pixel background, ColourSet* set) {
  const int mask = bitmap_mask_color(pen);
  auto at = [pen, mask, background](int x, int y) -> Pixel {
    if (x < 0 || y < 0 || x >= pen->w || y >= pen->h || getpixel(pen, x, y) == mask)
      return background;
    return ScreenPixel(pen, x, y);
  };
  for (int dy = 0; dy < 2; ++dy)
    for (int dx = 0; dx < 2; ++dx)
      for (int y = -dy; y < pen->h; y += 2)
        for (int x = -dx; x < pen->w; x += 2) {
          const Pixel four[4] = {at(x, y), at(x + 1, y), at(x, y + 1), at(x + 1, y + 1)};
          set->Add(Mix(four));
        }
}

// The two layouts of 32-bit pixels the library uses, red last (with no system driver) or first,
// copied four at a time in vector registers: a frame of 3840x2160 passes through here 30 times a
// second of the pass, and the compiler does not vectorize a loop of unknown length at -O2.
using Four = std::uint32_t __attribute__((vector_size(16)));

template <bool kSwapped, typename T>
T Reordered(T c) {
  if (kSwapped) return (c & 0xFF00FF00u) | (c & 0xFFu) << 16 | (c >> 16 & 0xFFu);
  return c;
}

template <bool kSwapped>
void Reorder(const std::uint32_t* from, int n, Pixel* to) {
  int x = 0;
  for (; x + 4 <= n; x += 4) {
    Four c;
    std::memcpy(&c, from + x, sizeof c);
    c = Reordered<kSwapped>(c);
    std::memcpy(to + x, &c, sizeof c);
  }
  for (; x < n; ++x) to[x] = Reordered<kSwapped>(from[x]);
}

}  // namespace

Pixel ScreenPixel(BITMAP* bmp, int x, int y) {
  return AtDepth(bitmap_color_depth(bmp), getpixel(bmp, x, y));
}

// The memory screen of a recording is always 32 bits a pixel, so its rows are read as they lie,
// the top byte that smooth ink keeps its coverage in with them.
void RowOfScreen(int y, int left, int w, Pixel* out) {
  const auto* line = reinterpret_cast<const std::uint32_t*>(screen->line[y]) + left;
  const int r = _rgb_r_shift_32, g = _rgb_g_shift_32, b = _rgb_b_shift_32;
  if (r == 0 && g == 8 && b == 16) return Reorder<true>(line, w, out);
  if (r == 16 && g == 8 && b == 0) return Reorder<false>(line, w, out);
  const Pixel coverage = _rgb_a_shift_32 == 24 ? kCoverageBits : 0;
  for (int x = 0; x < w; ++x) {
    const std::uint32_t c = line[x];
    out[x] = (c & coverage) | (c >> r & 0xFF) << 16 | (c >> g & 0xFF) << 8 | (c >> b & 0xFF);
  }
}

Pixel PixelOf(int colour) { return AtDepth(bitmap_color_depth(screen), colour); }

Pixel Mix(const Pixel four[4]) {
  const Tables& t = Light();
  double sum[3] = {0, 0, 0};
  for (int k = 0; k < 4; ++k) {
    sum[0] += t.linear[Red(four[k])];
    sum[1] += t.linear[Green(four[k])];
    sum[2] += t.linear[Blue(four[k])];
  }
  auto back = [&t](double s) { return t.encoded[std::lround(s / 4 * kLinearSteps)]; };
  return Rgb(back(sum[0]), back(sum[1]), back(sum[2]));
}

Pixel Over(Pixel ink, int coverage, Pixel under) {
  auto channel = [ink, coverage, under](int shift) {
    const int i = ink >> shift & 0xFF, u = under >> shift & 0xFF;
    return static_cast<Pixel>((i * coverage + u * (kFullCoverage - coverage) + 127) / kFullCoverage)
           << shift;
  };
  return channel(16) | channel(8) | channel(0);
}

std::vector<Pixel> PenColours(BITMAP* pen, bool half, Pixel background, bool blended) {
  ColourSet set;
  AddOwnColours(pen, &set);
  if (blended) AddBlends(set.AllBut(background), background, &set);
  if (half) {
    AddQuarters(set.AllBut(background), background, &set);
    AddGridAverages(pen, background, &set);
  }
  return set.AllBut(background);
}

bool Palette::Build(const std::vector<Pixel>& distinct, Pixel background) {
  colours_.assign(1, background);
  index_.clear();
  if (static_cast<int>(distinct.size()) < kPaletteRoom) {
    colours_.insert(colours_.end(), distinct.begin(), distinct.end());
    return true;
  }
  Quantize(distinct);
  return false;
}

GifByteType Palette::Index(Pixel p) {
  if (p == colours_.front()) return kPaperIndex;
  const auto found = index_.find(p);
  if (found != index_.end()) return found->second;
  return index_[p] = Nearest(p);
}

ColorMapObject* Palette::Map() const {
  int size = 2;
  while (size < static_cast<int>(colours_.size())) size *= 2;
  std::vector<GifColorType> entries(static_cast<std::size_t>(size), GifColorType{0, 0, 0});
  for (std::size_t i = 0; i < colours_.size(); ++i)
    entries[i] = {static_cast<GifByteType>(Red(colours_[i])),
                  static_cast<GifByteType>(Green(colours_[i])),
                  static_cast<GifByteType>(Blue(colours_[i]))};
  return GifMakeMapObject(size, entries.data());
}

void Palette::Quantize(const std::vector<Pixel>& samples) {
  const std::size_t n = samples.size();
  std::vector<GifByteType> r(n), g(n), b(n), out(n);
  for (std::size_t i = 0; i < n; ++i) {
    r[i] = static_cast<GifByteType>(Red(samples[i]));
    g[i] = static_cast<GifByteType>(Green(samples[i]));
    b[i] = static_cast<GifByteType>(Blue(samples[i]));
  }
  int size = kPaletteRoom - 1;  // leaving room for the paper
  std::vector<GifColorType> chosen(static_cast<std::size_t>(kPaletteRoom));
  if (GifQuantizeBuffer(static_cast<unsigned>(n), 1, &size, r.data(), g.data(), b.data(),
                        out.data(), chosen.data()) != GIF_OK)
    size = 0;
  for (int i = 0; i < size; ++i)
    colours_.push_back(Rgb(chosen[i].Red, chosen[i].Green, chosen[i].Blue));
}

GifByteType Palette::Nearest(Pixel p) const {
  std::size_t best = 0;
  long long closest = -1;
  for (std::size_t i = 0; i < colours_.size(); ++i) {
    const long long dr = Red(p) - Red(colours_[i]), dg = Green(p) - Green(colours_[i]),
                    db = Blue(p) - Blue(colours_[i]);
    const long long d = dr * dr + dg * dg + db * db;
    if (closest < 0 || d < closest) closest = d, best = i;
  }
  return static_cast<GifByteType>(best);
}
