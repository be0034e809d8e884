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
#include "safesave.h"
#include "screenshot.h"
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

// A folder's screenshots: named by the local time, and each a new file, never over another,
// numbered before the ending when the name is taken.
TEST_F(WayOutTest, AFolderShotTakesTheFirstFreeNameAndOverwritesNothing) {
  setenv("TZ", "UTC", 1);
  tzset();
  EXPECT_EQ(ShotName("pics/", 1797192725), "pics/inkstrip-2026-12-13-20-12-05.png");
  EXPECT_EQ(Numbered("a.b/shot.png", 3), "a.b/shot-3.png");
  EXPECT_EQ(Numbered("a.b/shot", 2), "a.b/shot-2");
  std::ofstream("shot.png") << "an older shot";
  std::ofstream("shot-2.png") << "another";
  BITMAP* shot = Row({white_});
  std::string placed;
  EXPECT_TRUE(SaveBitmapNew("shot.png", shot, &placed));
  EXPECT_EQ(placed, "shot-3.png");
  EXPECT_TRUE(SaveBitmapNew("shot.png", shot, &placed));
  EXPECT_EQ(placed, "shot-4.png");
  destroy_bitmap(shot);
  std::string older;
  std::getline(std::ifstream("shot.png"), older);
  EXPECT_EQ(older, "an older shot");
  EXPECT_EQ(Entries(dir_), 4);
  unsetenv("TZ");
  tzset();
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
