// The spools a transparent video waits on: the planes come back as they went in, in their order,
// whatever their rows' padding and however many buffers their deflated bytes fill, and no file
// is left in the directory.
#include "spool.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <random>
#include <vector>

#include "stand.h"

namespace {

using SpoolTest = Stand;

constexpr int kW = 300, kH = 200, kLinesize = 320;  // bytes
constexpr std::uint8_t kPadding = 0xEE;             // between a row's end and the next row

std::vector<std::uint8_t> Plane(std::mt19937* random, bool paper) {
  std::vector<std::uint8_t> plane(static_cast<std::size_t>(kLinesize) * kH, kPadding);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      plane[static_cast<std::size_t>(y) * kLinesize + x] =
          paper ? 0 : static_cast<std::uint8_t>((*random)());
  return plane;
}

// Two planes of noise deflate to 120 KB, more than a 64 KB buffer holds, around one of
// paper; read back into rows of another padding, which is left alone; a plane past the last is
// an error, not made up.
TEST_F(SpoolTest, PlanesComeBackInTheirOrder) {
  const int beside = open("out.webm", O_CREAT | O_RDWR | O_CLOEXEC, 0600);
  ASSERT_GE(beside, 0);
  std::mt19937 random(7);
  const std::vector<std::vector<std::uint8_t>> planes = {
      Plane(&random, false), Plane(&random, true), Plane(&random, false)};
  PlaneSpool spool;
  ASSERT_EQ(OpenPlanes(&spool, beside), 0);
  for (const auto& plane : planes) ASSERT_EQ(KeepPlane(&spool, plane.data(), kLinesize, kW, kH), 0);
  ASSERT_EQ(RewindPlanes(&spool), 0);
  constexpr int kOtherLinesize = kW + 4;
  for (const auto& plane : planes) {
    std::vector<std::uint8_t> back(static_cast<std::size_t>(kOtherLinesize) * kH, kPadding);
    ASSERT_EQ(TakePlane(&spool, back.data(), kOtherLinesize, kW, kH), 0);
    int wrong = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kOtherLinesize; ++x)
        wrong += back[static_cast<std::size_t>(y) * kOtherLinesize + x] !=
                 (x < kW ? plane[static_cast<std::size_t>(y) * kLinesize + x] : kPadding);
    EXPECT_EQ(wrong, 0);
  }
  std::vector<std::uint8_t> past(static_cast<std::size_t>(kW) * kH);
  EXPECT_EQ(TakePlane(&spool, past.data(), kW, kW, kH), EIO);
  ClosePlanes(&spool);
  close(beside);
  EXPECT_EQ(Entries(dir_), 1);
}

}  // namespace
