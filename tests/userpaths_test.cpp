// The ways out a message names, and the small things a user types: the display that is missing
// or too small, a colour's short form, a window id as typed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "cmdline.h"
#include "colour.h"
#include "display.h"
#include "helptext.h"
#include "progress.h"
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

// The time left is the time so far at the rate so far; an estimated total never shows 100%.
TEST(ProgressTest, TheLineSaysHowFarAndTheTimeLeft) {
  EXPECT_EQ(ProgressLine(0.25, 10, 10), "recording: 25%, 10 frames, about 30 s left");
  EXPECT_EQ(ProgressLine(0.5, 7, 100), "recording: 50%, 7 frames, about 1 min 40 s left");
  EXPECT_EQ(ProgressLine(1.5, 9, 5), "recording: 99%, 9 frames");
  EXPECT_EQ(ProgressLine(-1, 5, 65), "recording: 5 frames in 1 min 5 s");
}

std::string Drained(int fd) {
  char buffer[4096];
  const ssize_t n = read(fd, buffer, sizeof buffer);
  return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : "";
}

// On a terminal a line is rewritten in place, not more often than kProgressEvery, and cleared
// at the end; on a pipe nothing is written at all.
TEST(ProgressTest, OnlyATerminalIsShownAndNotTooOften) {
  int pipefds[2];
  ASSERT_EQ(pipe2(pipefds, O_NONBLOCK), 0);
  Progress piped = StartProgress(pipefds[1]);
  std::this_thread::sleep_for(kProgressEvery * 2);
  ShowProgress(&piped, 1, 2, 3);
  SayWaiting(piped, "waiting");
  EndProgress(&piped);
  EXPECT_EQ(Drained(pipefds[0]), "");
  close(pipefds[0]);
  close(pipefds[1]);

  int master = -1, slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  fcntl(master, F_SETFL, O_NONBLOCK);
  Progress shown = StartProgress(slave);
  ShowProgress(&shown, 1, 4, 1);
  std::this_thread::sleep_for(kProgressEvery * 2);
  ShowProgress(&shown, 2, 4, 2);
  ShowProgress(&shown, 3, 4, 3);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const std::string line = Drained(master);
  EXPECT_EQ(line.rfind("\rinkstrip: recording: 50%, 2 frames, about ", 0), 0u) << line;
  EXPECT_EQ(line.find("75%"), std::string::npos) << line;
  EndProgress(&shown);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(Drained(master), "\r\x1b[K");
  close(master);
  close(slave);
}

int StatusOf(std::vector<std::string> words, Options* o) {
  words.insert(words.begin(), "inkstrip");
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  int status = 0;
  Captured(2, [&] { status = ReadCommandLine(static_cast<int>(words.size()), argv.data(), o); });
  return status;
}

// A folder is marked as one for the screenshot; it goes only where a press saves one file.
TEST(OutputDirTest, AFolderIsMarkedAndRefusedWhereNoPressSaves) {
  Options o;
  ASSERT_EQ(StatusOf({"--fit", "--output-dir", "pics"}, &o), kGoOn);
  EXPECT_EQ(o.outputdir, "pics/");
  for (const std::vector<std::string>& refused : {std::vector<std::string>{"--output-dir", ""},
                                                  {"--output-dir", "d", "--output", "a.png"},
                                                  {"--output-dir", "d", "--record", "a.gif"},
                                                  {"--output-dir", "d", "--root"}}) {
    Options r;
    EXPECT_EQ(StatusOf(refused, &r), 2) << refused[1];
  }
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
