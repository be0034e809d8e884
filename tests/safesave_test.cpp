// Saving a file whole or not at all: whatever way the writer fails, no private file is left and
// an older file stays whole; links are replaced rather than followed, a new file gets the
// permissions the umask allows, and a PNG holds the BMP's pixels.
#include "safesave.h"

#include <png.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <utility>
#include <vector>

#include "stand.h"
#include "stopping.h"

namespace {

using SafeSaveTest = Stand;

std::string Contents(const char* name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Compared, not printed: what replaced it may be megabytes.
constexpr const char* kOlder = "an older screenshot";
bool HoldsTheOlder(const char* name) { return Contents(name) == kOlder; }

TEST_F(SafeSaveTest, PredictedSizeMatchesWhatTheLibraryWrites) {
  for (int depth : {8, 15, 16, 24, 32}) {
    for (int w : {1, 2, 3, 17, 1024}) {
      BITMAP* bmp = create_bitmap_ex(depth, w, 5);
      clear_to_color(bmp, 0);
      ASSERT_EQ(save_bitmap("plain.bmp", bmp, depth == 8 ? default_palette : nullptr), 0);
      EXPECT_EQ(std::filesystem::file_size("plain.bmp"), BmpFileSize(w, 5, depth))
          << "depth " << depth << " width " << w;
      destroy_bitmap(bmp);
    }
  }
}

TEST_F(SafeSaveTest, ALinkAtTheNameIsReplacedNotWrittenThrough) {
  std::ofstream("victim.txt") << "precious";
  std::filesystem::create_symlink("victim.txt", "dump.bmp");
  ASSERT_TRUE(SaveBitmapWhole("dump.bmp", screen));
  EXPECT_EQ(Contents("victim.txt"), "precious");
  EXPECT_FALSE(std::filesystem::is_symlink("dump.bmp"));
  EXPECT_EQ(std::filesystem::file_size("dump.bmp"), BmpFileSize(kW, kH, 32));
}

// The safe save's contract, whatever way its writer fails: it says why (a stop is no fault, so
// nothing), leaves no private file, keeps an older file whole and makes no new one. A file cut
// short after the writer called it whole stands for a disk that lost bytes.
struct Failing {
  const char* how;
  std::size_t bytes;  // put into the file first, past the sink's buffer so that they reach it
  int returns;        // the writer's errno afterwards
  std::size_t cut;    // bytes then cut off the file's end
  const char* said;   // after the name on stderr
};
int FailAsTold(DescriptorSink* sink, void* what) {
  const Failing& f = *static_cast<const Failing*>(what);
  const std::vector<unsigned char> bytes(f.bytes, 0x5A);
  if (!PutBytes(sink, bytes.data(), bytes.size()) || !Flush(sink)) return sink->error;
  if (ftruncate(sink->fd, static_cast<off_t>(f.bytes - f.cut)) != 0) return errno;
  return f.returns;
}

TEST_F(SafeSaveTest, AFailedSaveLeavesNothingNewAndTheOldFileWhole) {
  const std::size_t row = BmpFileSize(kW, 1, 32) - BmpFileSize(kW, 0, 32);
  Failing failings[] = {
      {"fails at once", 0, ENOSPC, 0, ": No space left on device\n"},
      {"fails midway", 100000, ENOSPC, 0, ": No space left on device\n"},
      {"writes a byte short", 100000, 0, 1, ": Input/output error\n"},
      {"writes a row short", 100000, 0, row, ": Input/output error\n"},
      {"is stopped", 100000, ECANCELED, 0, nullptr},
  };
  for (Failing& f : failings) {
    for (bool older : {true, false}) {
      SCOPED_TRACE(std::string(f.how) + (older ? ", over an older file" : ", where none was"));
      for (const auto& e : std::filesystem::directory_iterator(dir_)) std::filesystem::remove(e);
      if (older) std::ofstream("dump.bmp") << kOlder;
      bool saved = true;
      const std::string said = Captured(2, [&] { saved = SaveWhole("dump.bmp", FailAsTold, &f); });
      EXPECT_FALSE(saved);
      EXPECT_EQ(said, f.said ? "inkstrip: cannot write 'dump.bmp'" + std::string(f.said) : "");
      EXPECT_EQ(Entries(dir_), older ? 1 : 0);
      EXPECT_TRUE(!older || HoldsTheOlder("dump.bmp"));
    }
  }
}

// Each bitmap writer under a file size limit, as on a full disk: the BMP early in the image or
// only at its very last byte, the PNG of a screen of noise early. It is tried in a child that
// handles signals as the program does, since the limit's own signal would end a program that
// did not.
TEST_F(SafeSaveTest, ABitmapThatRunsOutOfRoomLeavesTheOldFileWholeAndSaysWhy) {
  std::mt19937 random(7);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) putpixel(screen, x, y, static_cast<int>(random() & 0xFFFFFF));
  const std::pair<const char*, rlim_t> kLimits[] = {
      {"dump.bmp", 100000}, {"dump.bmp", BmpFileSize(kW, kH, 32) - 1}, {"dump.png", 100000}};
  for (const auto& [name, limit] : kLimits) {
    std::ofstream(name) << kOlder;
    const std::string why = "inkstrip: cannot write '" + std::string(name) + "': File too large\n";
    const pid_t pid = fork();
    if (pid == 0) {
      HoldStopSignals();
      CatchStopSignals();
      struct rlimit small;
      getrlimit(RLIMIT_FSIZE, &small);
      small.rlim_cur = limit;
      setrlimit(RLIMIT_FSIZE, &small);
      bool saved = true;
      const std::string said = Captured(2, [&] { saved = SaveBitmapWhole(name, screen); });
      _exit(!saved && said == why ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << name << " " << limit << ": " << status;
    EXPECT_TRUE(HoldsTheOlder(name)) << name << " " << limit;
  }
  EXPECT_EQ(Entries(dir_), 2);
}

// The BMP written through the program's own descriptor is byte for byte the library's own, and
// the PNG holds the very same pixels.
TEST_F(SafeSaveTest, TheFileIsTheOneTheLibraryWouldWriteAndThePngHasItsPixels) {
  for (int col = 0; col < kW; col += 7) putpixel(screen, col, col % kH, makecol(col % 256, 9, 200));
  ASSERT_EQ(save_bitmap("library.bmp", screen, nullptr), 0);
  ASSERT_TRUE(SaveBitmapWhole("dump.bmp", screen));
  EXPECT_EQ(Contents("dump.bmp"), Contents("library.bmp"));

  ASSERT_TRUE(SaveBitmapWhole("dump.PNG", screen));
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&png, "dump.PNG"));
  png.format = PNG_FORMAT_RGB;
  std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(png));
  ASSERT_TRUE(png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr));
  ASSERT_EQ(png.width * png.height, static_cast<unsigned>(kW * kH));
  int wrong = 0;
  for (int i = 0; i < kW * kH; ++i) {
    const int c = getpixel(screen, i % kW, i / kW);
    wrong += rgb[3 * i] != getr(c) || rgb[3 * i + 1] != getg(c) || rgb[3 * i + 2] != getb(c);
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(Entries(dir_), 3);
}

TEST_F(SafeSaveTest, ANewFileGetsThePermissionsTheUmaskAllows) {
  for (mode_t mask : {022, 027, 077}) {
    const mode_t old = umask(mask);
    std::filesystem::remove("dump.bmp");
    ASSERT_TRUE(SaveBitmapWhole("dump.bmp", screen));
    umask(old);
    struct stat st;
    ASSERT_EQ(stat("dump.bmp", &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask) << std::oct << mask;
  }
}

// Found before any drawing, and again if it is still so at the press.
TEST_F(SafeSaveTest, AMissingDirectoryIsReportedAndNothingIsMade) {
  const std::string why =
      "cannot make a new file in the directory 'no/such/' (No such file or directory)";
  EXPECT_EQ(NewFileProblem("no/such/dump.png"), why);
  EXPECT_EQ(NewFileProblem("dump.png"), "");
  const std::string said =
      Captured(2, [] { EXPECT_FALSE(SaveBitmapWhole("no/such/dump.bmp", screen)); });
  EXPECT_EQ(said, "inkstrip: cannot write 'no/such/dump.bmp': " + why + "\n");
  EXPECT_EQ(Entries(dir_), 0);
}

// The private name beside a name of 254 or 255 bytes, of one-byte or two-byte characters, gives
// way in its stem and keeps the ending.
TEST_F(SafeSaveTest, ANameAsLongAsTheSystemTakesIsSaved) {
  std::string accented;
  for (int i = 0; i < 125; ++i) accented += "\xC3\xA9";  // 250 bytes of 'e' with an accent
  for (const std::string& name :
       {std::string(250, 'a') + ".bmp", std::string(251, 'b') + ".bmp", accented + "x.png"}) {
    EXPECT_EQ(NewFileProblem(name.c_str()), "") << name.size();
    EXPECT_TRUE(SaveBitmapWhole(name.c_str(), screen)) << name.size();
    EXPECT_TRUE(IsFile(name.c_str())) << name.size();
  }
  EXPECT_EQ(Entries(dir_), 3);
}

// What stands at the name must give way to the rename: a directory never does, nor another
// user's file in a directory that keeps files for their owners (tried as nobody in a child).
TEST_F(SafeSaveTest, WhatCannotBeReplacedIsFoundAtStart) {
  std::filesystem::create_directory("shot.png");
  EXPECT_EQ(NewFileProblem("shot.png"), "it is a directory");
  std::ofstream("mine.png") << "kept";
  EXPECT_EQ(NewFileProblem("mine.png"), "");
  if (geteuid() != 0) GTEST_SKIP() << "the sticky directory needs root to run as another user";
  ASSERT_EQ(chmod(dir_.c_str(), 01777), 0);
  const pid_t pid = fork();
  if (pid == 0)
    _exit(setuid(65534) == 0 && NewFileProblem("mine.png").find("another user") != std::string::npos
              ? 0
              : 1);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(Entries(dir_), 2);
}

}  // namespace
