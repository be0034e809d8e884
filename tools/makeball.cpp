// Draws the ink ball sprite: the program's shaded blue sphere on the mask colour (255, 0, 255),
// written as a 24-bit BMP with the classic 40-byte info header. Usage: makeball OUT.bmp
#include <cstdint>
#include <cstdio>
#include <vector>

#include "ball.h"

namespace {

constexpr int kSize = kBallSize;

void Put16(std::vector<std::uint8_t>& out, unsigned v) {
  out.push_back(v & 0xff);
  out.push_back((v >> 8) & 0xff);
}

void Put32(std::vector<std::uint8_t>& out, unsigned v) {
  Put16(out, v & 0xffff);
  Put16(out, v >> 16);
}

std::vector<std::uint8_t> Bmp() {
  const unsigned row = (kSize * 3 + 3) / 4 * 4;
  const unsigned pixels = row * kSize;
  std::vector<std::uint8_t> out;
  out.push_back('B');
  out.push_back('M');
  Put32(out, 54 + pixels);
  Put32(out, 0);
  Put32(out, 54);  // pixel data offset
  Put32(out, 40);  // info header size
  Put32(out, kSize);
  Put32(out, kSize);
  Put16(out, 1);   // planes
  Put16(out, 24);  // bits per pixel
  Put32(out, 0);   // no compression
  Put32(out, pixels);
  Put32(out, 2835);  // 72 dpi
  Put32(out, 2835);
  Put32(out, 0);
  Put32(out, 0);
  for (int py = kSize - 1; py >= 0; --py) {  // bottom row first
    for (int px = 0; px < kSize; ++px) {
      const Colour c = BallPixel(px, py, kSize);
      for (int v : {c.b, c.g, c.r}) out.push_back(static_cast<std::uint8_t>(v));
    }
    out.resize(out.size() + row - kSize * 3, 0);
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: makeball OUT.bmp\n");
    return 2;
  }
  const std::vector<std::uint8_t> bytes = Bmp();
  std::FILE* f = std::fopen(argv[1], "wb");
  if (!f) {
    std::perror(argv[1]);
    return 1;
  }
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  if (std::fclose(f) != 0 || !ok) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
