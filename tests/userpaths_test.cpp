// The ways out a message names, and the small things a user types: the display that is missing
// or too small, a colour's short form, a window id as typed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "colour.h"
#include "display.h"
#include "helptext.h"
#include "record.h"
#include "stand.h"

namespace {

class WayOutTest : public Stand {};

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// With no DISPLAY, the lowest local server found is the one suggested, with a window; the
// recording, which needs none, is named whatever is found.
TEST_F(WayOutTest, NoDisplayNamesARecordingAndALocalServer) {
  for (const char* name : {"X12", "X7", "Xfoo", "X", "Y3"}) std::ofstream(name).put('x');
  const std::string local = WhyNoDisplay(nullptr, dir_.c_str());
  EXPECT_TRUE(Has(local, "DISPLAY=:7 inkstrip --windowed")) << local;
  EXPECT_TRUE(Has(local, "--record")) << local;
  const std::string none = WhyNoDisplay("", "/nonexistent");
  EXPECT_TRUE(Has(none, "DISPLAY is not set") && Has(none, "--record")) << none;
  EXPECT_FALSE(Has(none, "--windowed")) << none;
  const std::string unreachable = WhyNoDisplay(":4999", dir_.c_str());
  EXPECT_TRUE(Has(unreachable, "':4999'") && Has(unreachable, "--record")) << unreachable;
  EXPECT_FALSE(Has(unreachable, "--windowed")) << unreachable;
}

// CSS's short form doubles each digit; four or two digits are neither form.
TEST(ShortColourTest, ThreeDigitsStandForSix) {
  Colour c;
  ASSERT_TRUE(ReadColour("#aB3", &c));
  EXPECT_TRUE(c == (Colour{0xaa, 0xbb, 0x33})) << c.r << " " << c.g << " " << c.b;
  for (const char* bad : {"#abcd", "#ab", "#", "#abg"}) EXPECT_FALSE(ReadColour(bad, &c)) << bad;
}

// The usage names every ending a recording takes.
TEST(UsageTest, NamesEveryRecordingFormat) {
  for (const char* ending : {".gif", ".webm", ".mp4", ".mkv"}) {
    ASSERT_NE(KindOf(std::string("x") + ending), RecordKind::kNone) << ending;
    EXPECT_NE(std::string(kUsage).find(std::string("FILE") + ending), std::string::npos) << ending;
  }
}

}  // namespace
