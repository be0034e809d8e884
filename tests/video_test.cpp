// Recording a pass as a WebM video: read back through FFmpeg's demuxer and decoder, every frame
// is close to the memory screen at its moment of the pass, 30 frames a second of the pass's time
// and a second's hold, at full and half size and by the pace; transparent paper is clear and the
// ink opaque; a stop leaves nothing behind, and a file that cannot grow or memory that runs out
// is said in one line.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include "main3.h"
#include "mode.h"
#include "record.h"
#include "stand.h"
#include "stopping.h"
#include "stroke.h"
#include "videocheck.h"

namespace {

// The worst frame of the script's pass measured 36.9 dB at full size and 35.7 dB at half size,
// whose averaged edges lose more to the halved chroma.
constexpr double kLeastPsnr = 35;      // dB
constexpr double kLeastHalfPsnr = 33;  // dB
// Alpha through the lossy encoder: of 0 and 255 put in, no pixel came out further than 32 off.
constexpr int kClearEnough = 32, kOpaqueEnough = 224;
// A frame's alpha against its own colour, both through the lossy encoder: at most 37 pixels of a
// frame disagreed (at the strokes' edges); the alpha of the frame before disagreed in thousands.
constexpr int kHalfway = 128, kInkLevel = 64, kBlack = 16;
constexpr int kStrayAlpha = 100;  // pixels
constexpr int kFirstCurves = 6;   // 0.6 s at the default pace: 18 frames, then 30 of the hold

class VideoTest : public Stand {
 protected:
  void SetUp() override {
    Stand::SetUp();
    destroy_bitmap(ball);
    ball = load_bitmap(BALL_FILE, nullptr);
  }

  static VideoRead Read(const char* name) {
    VideoRead video;
    EXPECT_TRUE(ReadVideo(name, &video)) << name;
    return video;
  }
};

void FirstCurves() {
  BeginWord(0);
  for (int i = 0; i < kFirstCurves; ++i) RunCommand(0, i);
}

// Frame n starts at n / 30 s, and every frame is of the screen it should show.
void ExpectFramesAlong(const VideoRead& video, const Pass& pass, int pace, std::size_t frames,
                       double least) {
  ASSERT_EQ(video.frames(), frames);
  for (std::size_t n = 0; n < frames; ++n)
    ASSERT_EQ(video.ms[n], std::llround(n * 1000.0 / 30)) << "frame " << n;
  int misplaced = -1;
  const std::vector<double> psnr = PsnrAlongPass(video, pass, pace, &misplaced);
  const auto worst = std::min_element(psnr.begin(), psnr.end());
  EXPECT_GE(*worst, least) << "frame " << worst - psnr.begin();
  EXPECT_EQ(misplaced, 0) << "frames closer to the screen a stamp before or after their moment";
}

// The container as a player needs it: a VP9 track of the screen's size, milliseconds, the
// pass's time and a second, a keyframe first, and a cue for every cluster.
TEST_F(VideoTest, EachFrameIsTheScreenAtItsMoment) {
  const std::string said =
      Captured(1, [] { ASSERT_TRUE(RecordPass(FirstCurves, "pass.webm", Plan(0, false))); });
  EXPECT_EQ(said.rfind("inkstrip: recorded 'pass.webm': 48 frames, 1024x768, ", 0), 0u) << said;
  const VideoRead video = Read("pass.webm");
  EXPECT_EQ(video.container, "matroska,webm");
  EXPECT_EQ(video.codec, "vp9");
  EXPECT_EQ(video.width, kW);
  EXPECT_EQ(video.height, kH);
  EXPECT_DOUBLE_EQ(video.durationms, 1600);
  ASSERT_FALSE(video.keys.empty());
  EXPECT_TRUE(video.keys[0]);
  ExpectFramesAlong(video, FirstCurves, 0, 48, kLeastPsnr);
  EXPECT_EQ(Entries(dir_), 1);
}

// At 20 curves a second six curves take 0.3 s: 9 frames and 30 of the hold.
TEST_F(VideoTest, HalfSizeAtAPaceTimesItsFramesByTheCurves) {
  Captured(1, [] { ASSERT_TRUE(RecordPass(FirstCurves, "half.webm", Plan(20, true))); });
  const VideoRead video = Read("half.webm");
  EXPECT_EQ(video.width, kW / 2);
  EXPECT_EQ(video.height, kH / 2);
  EXPECT_DOUBLE_EQ(video.durationms, 1300);
  ExpectFramesAlong(video, FirstCurves, 20, 39, kLeastHalfPsnr);
}

// The pixels of a frame whose alpha disagrees with its colour: opaque on black paper, or clear
// where there is ink.
int AlphaAgainstColour(const std::vector<std::uint32_t>& frame) {
  int wrong = 0;
  for (const std::uint32_t p : frame) {
    const int alpha = static_cast<int>(p >> 24);
    const int brightest = static_cast<int>(std::max({p >> 16 & 0xFF, p >> 8 & 0xFF, p & 0xFF}));
    wrong += brightest >= kInkLevel ? alpha < kHalfway : alpha >= kHalfway && brightest < kBlack;
  }
  return wrong;
}

// With the paper transparent the WebM says it carries alpha, and each frame, decoded as a
// browser decodes it, has its own alpha: clear on its paper and opaque on its ink (the alpha is
// encoded apart from the colour, after it); the last is clear where the screen is black and
// opaque where it has ink. Without, the WebM says nothing of alpha.
TEST_F(VideoTest, TransparentPaperIsClearAndTheInkOpaque) {
  RecordPlan plan = Plan(0, false);
  plan.transparent = true;
  Captured(1, [] { ASSERT_TRUE(RecordPass(FirstCurves, "opaque.webm", Plan(0, false))); });
  EXPECT_FALSE(Read("opaque.webm").alpha);
  clear_to_color(screen, 0);
  t = 0;
  Captured(1, [&] { ASSERT_TRUE(RecordPass(FirstCurves, "clear.webm", plan)); });
  const VideoRead video = Read("clear.webm");
  EXPECT_TRUE(video.alpha);
  EXPECT_EQ(video.frames(), 48u);
  VideoDecoder decoder(video, true);
  std::vector<std::uint32_t> last, next;
  int worst = 0, worstframe = -1;
  for (int n = 0; !(next = decoder.Next()).empty(); ++n) {
    if (const int wrong = AlphaAgainstColour(next); wrong > worst) worst = wrong, worstframe = n;
    last = next;
  }
  EXPECT_LE(worst, kStrayAlpha) << "pixels in frame " << worstframe;
  ASSERT_EQ(last.size(), static_cast<std::size_t>(kW) * kH);
  int wrong = 0, inked = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const bool ink = getpixel(screen, x, y) != 0;
      const int alpha = static_cast<int>(last[static_cast<std::size_t>(y) * kW + x] >> 24);
      inked += ink;
      wrong += ink ? alpha < kOpaqueEnough : alpha > kClearEnough;
    }
  EXPECT_GT(inked, 0);
  EXPECT_EQ(wrong, 0) << "of " << inked << " inked pixels";
}

// A stop signal before the pass or part way through it: no file and nothing said.
TEST_F(VideoTest, AStopSignalLeavesNoFileBehind) {
  stopsignal = SIGTERM;
  std::string said =
      Captured(2, [] { EXPECT_FALSE(RecordPass(WritePass, "pass.webm", Plan(0, false))); });
  EXPECT_EQ(said, "");
  stopsignal = 0;
  const auto stopped = [] {
    FirstCurves();
    stopsignal = SIGINT;
    FirstCurves();
  };
  said = Captured(2, [&] { EXPECT_FALSE(RecordPass(stopped, "pass.webm", Plan(0, false))); });
  stopsignal = 0;
  EXPECT_EQ(said, "");
  EXPECT_EQ(mode.curvestart, nullptr);
  EXPECT_EQ(mode.stampmade, nullptr);
  EXPECT_EQ(Entries(dir_), 0);
}

// A file held to less than the encoder's first keyframe: the muxer's failed write is said in one
// line, not taken for a whole file.
TEST_F(VideoTest, AFileThatCannotGrowIsSaidInOneLine) {
  constexpr rlim_t kSmallFile = 4 << 10;  // bytes
  rlimit was{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &was), 0);
  ASSERT_GT(was.rlim_max, kSmallFile);
  const rlimit small{kSmallFile, was.rlim_max};
  const auto before = signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG
  setrlimit(RLIMIT_FSIZE, &small);
  const std::string said =
      Captured(2, [] { EXPECT_FALSE(RecordPass(FirstCurves, "pass.webm", Plan(0, false))); });
  setrlimit(RLIMIT_FSIZE, &was);
  signal(SIGXFSZ, before);
  EXPECT_EQ(said, "inkstrip: cannot write 'pass.webm': File too large\n");
}

bool UnderAddressSanitizer() {
#if defined(__SANITIZE_ADDRESS__)
  return true;
#else
  return false;
#endif
}

// The address space this process has mapped, in bytes.
rlim_t Mapped() {
  std::ifstream status("/proc/self/statm");
  long pages = 0;
  status >> pages;
  return static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
}

constexpr const char* kOneLine = "inkstrip: cannot write 'pass.webm': Cannot allocate memory\n";
constexpr const char* kChildRole = "INKSTRIP_VIDEO_TEST_LIMITED";

// The child's part: the address space held to a little more than a fresh process maps, far less
// than the encoder asks for. A process that has run other tests would hold freed heap the encoder
// could take instead, so the test runs this in itself again, freshly started.
int RecordUnderALimit() {
  const rlim_t room = Mapped() + (8 << 20);
  const rlimit limit{room, room};
  setrlimit(RLIMIT_AS, &limit);
  const std::string said = Captured(2, [] {
    if (RecordPass(WritePass, "pass.webm", Plan(0, false))) _exit(3);
  });
  return said == kOneLine ? 0 : 4;
}

// Memory that runs out, thrown by the pass or refused to the encoder by a small address space:
// one line, false.
TEST_F(VideoTest, RunningOutOfMemoryIsSaidInOneLine) {
  if (std::getenv(kChildRole)) {
    const int said = RecordUnderALimit();
    std::filesystem::remove_all(dir_);
    _exit(said);
  }
  const auto starved = [] {
    FirstCurves();
    throw std::bad_alloc();
  };
  EXPECT_EQ(Captured(2, [&] { EXPECT_FALSE(RecordPass(starved, "pass.webm", Plan(0, false))); }),
            kOneLine);
  EXPECT_EQ(mode.curvestart, nullptr);
  EXPECT_EQ(mode.stampmade, nullptr);
  if (UnderAddressSanitizer()) GTEST_SKIP() << "the sanitizer needs more address space than this";
  const pid_t pid = fork();
  if (pid == 0) {
    setenv(kChildRole, "1", 1);
    execl("/proc/self/exe", "unit_tests", "--gtest_filter=VideoTest.RunningOutOfMemory*", nullptr);
    _exit(5);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
