// The value stepper: landing exactly, never clamping, NaN and signed zeros, single-precision
// steps, and NewValues with draws the test controls.
#include "target.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

namespace {

constexpr std::uint8_t kUp = 1;
constexpr std::uint8_t kDown = 255;
const float kNaN = std::numeric_limits<float>::quiet_NaN();

std::vector<bool> Steps(Target& tg, int n, std::vector<float>* values) {
  std::vector<bool> said;
  for (int i = 0; i < n; ++i) {
    said.push_back(tg.Step());
    values->push_back(tg.Get());
  }
  return said;
}

TEST(TargetStep, UpToAnExactLandingThenOnPastWithoutClamping) {
  Target tg;
  tg.Set(0, 10, -2);
  EXPECT_EQ(tg.direction, kUp);
  EXPECT_EQ(tg.speed, 2);
  std::vector<float> values;
  EXPECT_EQ(Steps(tg, 6, &values), (std::vector<bool>{true, true, true, true, false, false}));
  EXPECT_EQ(values, (std::vector<float>{2, 4, 6, 8, 10, 12}));
}

TEST(TargetStep, DownPastTheTarget) {
  Target tg;
  tg.Set(10, 0, 3);
  EXPECT_EQ(tg.direction, kDown);
  EXPECT_EQ(tg.speed, -3);
  std::vector<float> values;
  EXPECT_EQ(Steps(tg, 4, &values), (std::vector<bool>{true, true, true, false}));
  EXPECT_EQ(values, (std::vector<float>{7, 4, 1, -2}));
}

TEST(TargetStep, ATargetEqualToTheValueCountsAsBelow) {
  Target tg;
  tg.Set(5, 5, 1);
  EXPECT_EQ(tg.direction, kDown);
  EXPECT_EQ(tg.speed, -1);
  EXPECT_FALSE(tg.Step());
  EXPECT_EQ(tg.Get(), 4);
}

TEST(TargetStep, AZeroSpeedNeverArrivesAndKeepsItsSign) {
  Target tg;
  tg.Set(0, 10, 0);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(tg.Step());
  EXPECT_EQ(tg.Get(), 0);
  tg.Set(0, 10, -0.0f);
  EXPECT_TRUE(std::signbit(tg.speed));
  tg.Set(10, 0, 0.0f);
  EXPECT_FALSE(std::signbit(tg.speed));
}

TEST(TargetStep, SetWithAValueReAimsAtTheSameTarget) {
  Target tg;
  tg.Set(0, 10, 2);
  tg.Step();
  tg.Set(20);
  EXPECT_EQ(tg.Get(), 20);
  EXPECT_EQ(tg.target, 10);
  EXPECT_EQ(tg.direction, kDown);
  EXPECT_EQ(tg.speed, -2);
  EXPECT_FALSE(tg.reached);
  EXPECT_TRUE(tg.Step());
  EXPECT_EQ(tg.Get(), 18);
}

// Every comparison with NaN is false: the target never counts as above, and is never reached.
TEST(TargetStep, NaNInAnyArgument) {
  Target tg;
  tg.Set(kNaN, 10, 2);
  EXPECT_EQ(tg.direction, kDown);
  EXPECT_EQ(tg.speed, -2);
  EXPECT_TRUE(tg.Step());

  tg.Set(0, kNaN, 2);
  EXPECT_EQ(tg.direction, kDown);
  EXPECT_EQ(tg.speed, -2);
  EXPECT_TRUE(tg.Step());
  EXPECT_EQ(tg.Get(), -2);

  tg.Set(0, 10, -kNaN);
  EXPECT_EQ(tg.direction, kUp);
  EXPECT_TRUE(std::isnan(tg.speed));
  EXPECT_TRUE(std::signbit(tg.speed));
  EXPECT_TRUE(tg.Step());
  EXPECT_TRUE(std::isnan(tg.Get()));
}

// The step is judged on the value as stored: 2^24 + 1.5 is not a float and rounds up onto the
// target 2^24 + 2, so that step reaches it, though the exact sum falls short.
TEST(TargetStep, ArrivalIsJudgedOnTheRoundedValue) {
  Target tg;
  tg.Set(16777216.0f, 16777218.0f, 1.5f);
  EXPECT_FALSE(tg.Step());
  EXPECT_EQ(tg.Get(), 16777218.0f);

  tg.Set(16777218.0f, 16777216.0f, 1.5f);  // and down: 2^24 + 0.5 rounds onto 2^24
  EXPECT_FALSE(tg.Step());
  EXPECT_EQ(tg.Get(), 16777216.0f);
}

std::vector<int> queued;
int FromQueue() {
  const int n = queued.front();
  queued.erase(queued.begin());
  return n;
}

Target At(float value) {
  Target tg;
  tg.Set(value, 0, 0);
  return tg;
}

TEST(NewValues, TargetIsDrawnBeforeSpeedAndTheValueStays) {
  Target low = At(20);
  queued = {16384, 0};
  NewValuesFrom(&low, 0, 100, 1, 5, FromQueue);
  EXPECT_EQ(low.Get(), 20);
  EXPECT_EQ(low.target, 50);
  EXPECT_EQ(low.speed, 1);
  EXPECT_EQ(low.direction, kUp);

  Target high = At(80);
  queued = {16384, 0};
  NewValuesFrom(&high, 0, 100, 1, 5, FromQueue);
  EXPECT_EQ(high.Get(), 80);
  EXPECT_EQ(high.target, 50);
  EXPECT_EQ(high.speed, -1);
  EXPECT_EQ(high.direction, kDown);

  Target swapped = At(20);
  queued = {0, 16384};
  NewValuesFrom(&swapped, 0, 100, 1, 5, FromQueue);
  EXPECT_EQ(swapped.target, 0);
  EXPECT_EQ(swapped.speed, -3);
}

TEST(NewValues, RangeEnds) {
  Target tg = At(-1);
  queued = {0, 32767};
  NewValuesFrom(&tg, 0, 1, 0, 1, FromQueue);
  EXPECT_EQ(tg.target, 0);
  EXPECT_EQ(tg.speed, 32767.0f / 32768.0f);
  EXPECT_LT(tg.speed, 1);

  // Over a range one float step wide, 32767/32768 of the way rounds onto the far end.
  const float a = 1.0f;
  const float b = std::nextafter(a, 2.0f);
  queued = {32767, 1};
  NewValuesFrom(&tg, a, b, a, b, FromQueue);
  EXPECT_EQ(tg.target, b);
  EXPECT_EQ(tg.speed, a);
}

// Halfway from 0.1f to 0.3f is 0.2000000067: 0.2f is the nearest float, while evaluating in
// single precision would round the difference first and land one float higher.
TEST(NewValues, TheBlendIsRoundedOnlyOnce) {
  const float a = 0.1f, b = 0.3f;
  volatile float diff = b - a;
  volatile float half = diff * 0.5f;
  const float single = half + a;
  Target tg = At(0);
  queued = {16384, 16384};
  NewValuesFrom(&tg, a, b, a, b, FromQueue);
  EXPECT_EQ(tg.target, 0.2f);
  EXPECT_NE(tg.target, single);
}

// Straight from the standard generator: two draws a call, each its top fifteen bits, so the
// target and speed are those of the draws RangeEnds and the blend tests hold exact.
TEST(NewValues, DrawsTwiceFromTheStandardGeneratorKeepingTheTopFifteenBits) {
  std::srand(12345);
  const int first = std::rand(), second = std::rand(), after = std::rand();
  std::srand(12345);
  Target drawn = At(3);
  NewValues(&drawn, 0, 32768, 0, 32768);
  EXPECT_EQ(drawn.Get(), 3);
  EXPECT_EQ(drawn.target, first >> 16);
  EXPECT_EQ(drawn.speed, second >> 16);
  EXPECT_EQ(std::rand(), after);

  std::srand(777);
  std::vector<int> tops;
  for (int i = 0; i < 1000; ++i) tops.push_back(std::rand() >> 16);
  std::srand(777);
  for (int top : tops) ASSERT_EQ(Rand15(), top);
}

}  // namespace
