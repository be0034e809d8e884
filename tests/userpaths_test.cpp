// The ways out a message names, and the small things a user types: the display that is missing,
// a folder for screenshots, the recording's progress, a colour's short form.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "colour.h"
#include "display.h"
#include "helptext.h"
#include "progress.h"
#include "record.h"
#include "safesave.h"
#include "screenshot.h"
#include "stand.h"

namespace {

using WayOutTest = Stand;

// With no DISPLAY, the lowest local server found is suggested with a window; the recording,
// which needs none, is named whatever is found.
TEST_F(WayOutTest, NoDisplayNamesARecordingAndALocalServer) {
  for (const char* name : {"X12", "X7", "Xfoo", "X", "Y3"}) std::ofstream(name).put('x');
  const std::string local = WhyNoDisplay(nullptr, dir_.c_str());
  EXPECT_TRUE(Has(local, "DISPLAY=:7 inkstrip --windowed") && Has(local, "--record")) << local;
  for (const auto& [said, why] : {std::pair{WhyNoDisplay("", "/nonexistent"), "DISPLAY is not set"},
                                  {WhyNoDisplay(":4999", dir_.c_str()), "':4999'"}})
    EXPECT_TRUE(Has(said, why) && Has(said, "--record") && !Has(said, "--windowed")) << said;
}

// A folder's screenshots: named by the local time, numbered before the ending when the name is
// taken, never over another.
TEST_F(WayOutTest, AFolderShotTakesTheFirstFreeNameAndOverwritesNothing) {
  setenv("TZ", "UTC", 1);
  tzset();
  EXPECT_EQ(ShotName("pics/", 1797192725), "pics/inkstrip-2026-12-13-20-12-05.png");
  unsetenv("TZ");
  tzset();
  EXPECT_EQ(Numbered("a.b/shot", 2), "a.b/shot-2");
  for (const char* taken : {"shot.png", "shot-2.png"}) std::ofstream(taken) << "older";
  BITMAP* shot = Row({white_});
  std::string placed[2];
  for (std::string& p : placed) EXPECT_TRUE(SaveBitmapNew("shot.png", shot, &p));
  destroy_bitmap(shot);
  EXPECT_EQ(placed[0] + placed[1], "shot-3.pngshot-4.png");
  EXPECT_EQ(std::filesystem::file_size("shot.png"), 5u);
  EXPECT_EQ(Entries(dir_), 4);
}

// The time left is the time so far at the rate so far; an estimated total never shows 100%.
TEST(ProgressTest, TheLineSaysHowFarAndTheTimeLeft) {
  EXPECT_EQ(ProgressLine(0.25, 10, 10), "recording: 25%, 10 frames, about 30 s left");
  EXPECT_EQ(ProgressLine(0.5, 7, 100), "recording: 50%, 7 frames, about 1 min 40 s left");
  EXPECT_EQ(ProgressLine(1.5, 9, 5), "recording: 99%, 9 frames");
  EXPECT_EQ(ProgressLine(-1, 5, 65), "recording: 5 frames in 1 min 5 s");
}

// On a terminal a line is rewritten in place, not more often than kProgressEvery, and cleared
// at the end; on a pipe nothing is written at all.
TEST(ProgressTest, OnlyATerminalIsShownAndNotTooOften) {
  int pipefds[2], master = -1, slave = -1;
  ASSERT_EQ(pipe2(pipefds, O_NONBLOCK), 0);
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  fcntl(master, F_SETFL, O_NONBLOCK);
  const auto drained = [](int fd) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    char buffer[4096];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : "";
  };
  Progress piped = StartProgress(pipefds[1]), shown = StartProgress(slave);
  ShowProgress(&shown, 1, 4, 1);
  std::this_thread::sleep_for(kProgressEvery * 2);
  for (int frame : {2, 3}) ShowProgress(&shown, frame, 4, frame), ShowProgress(&piped, 1, 2, 3);
  SayWaiting(piped, "waiting");
  EndProgress(&piped);
  const std::string line = drained(master);
  EXPECT_TRUE(line.rfind("\rinkstrip: recording: 50%, 2 frames, about ", 0) == 0 &&
              !Has(line, "75%"))
      << line;
  EndProgress(&shown);
  EXPECT_EQ(drained(master), "\r\x1b[K");
  EXPECT_EQ(drained(pipefds[0]), "");
  for (int fd : {pipefds[0], pipefds[1], master, slave}) close(fd);
}

// CSS's short form doubles each digit; four or two digits are neither form. The usage names
// every ending a recording takes.
TEST(ShortColourTest, ThreeDigitsStandForSixAndTheUsageNamesEveryFormat) {
  Colour c;
  ASSERT_TRUE(ReadColour("#aB3", &c));
  EXPECT_TRUE(c == (Colour{0xaa, 0xbb, 0x33})) << c.r << " " << c.g << " " << c.b;
  for (const char* bad : {"#abcd", "#ab", "#", "#abg"}) EXPECT_FALSE(ReadColour(bad, &c)) << bad;
  int kinds = 0;
  for (const char* ending : {".gif", ".webm", ".mp4", ".mkv", ".svg", ".png", ".bmp", ".avi"}) {
    if (KindOf(std::string("x") + ending) == RecordKind::kNone) continue;
    ++kinds;
    EXPECT_TRUE(Has(kUsage, std::string("FILE") + ending)) << ending;
  }
  EXPECT_EQ(kinds, 5);
}

}  // namespace
