// Recording a pass as a GIF: each frame is exactly the memory screen at the start of its curve
// (checked against the script's digests of the screen after every curve), the frames are timed
// by the pace, half size keeps the ink where it was, a pen of many colours is quantized and
// said so, and memory that runs out or a stop leaves nothing behind.
#include "record.h"

#include <fcntl.h>
#include <gif_lib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <new>
#include <vector>

#include "colours.h"
#include "lettering.h"
#include "main3.h"
#include "mode.h"
#include "screenshot.h"
#include "stand.h"
#include "stopping.h"
#include "stroke.h"

namespace {

class RecordTest : public Stand {
 protected:
  void SetUp() override {
    Stand::SetUp();
    destroy_bitmap(ball);
    ball = load_bitmap(BALL_FILE, nullptr);
  }

  static void Free(std::vector<BITMAP*>& frames) {
    for (BITMAP* f : frames) destroy_bitmap(f);
  }
};

// Frame 1 is the blank screen; frame k + 1 the screen after curve k, whose digest is the
// script's; the last frame is held a second.
TEST_F(RecordTest, EachFrameIsTheScreenAtTheStartOfItsCurve) {
  const std::string said =
      Captured(1, [] { ASSERT_TRUE(RecordPass(WritePass, "pass.gif", Plan(20, false))); });
  EXPECT_EQ(said.rfind("inkstrip: recorded 'pass.gif': 45 frames, 1024x768, ", 0), 0u) << said;
  std::vector<int> delays;
  std::vector<BITMAP*> frames = GifFrames("pass.gif", &delays);
  ASSERT_EQ(frames.size(), 45u);
  EXPECT_EQ(Count(frames[0], 0), kW * kH);
  for (int k = 1; k <= kPassCurves; ++k) {
    if (Digest(frames[k]) == kCurveDigests[k - 1].digest) continue;
    ADD_FAILURE() << "frame " << k + 1 << " is not the screen after "
                  << CurveName(kCurveDigests[k - 1]);
    break;  // the frames after it differ too
  }
  EXPECT_TRUE(Same(frames[44], screen));
  EXPECT_EQ(delays, [] {
    std::vector<int> d(44, 5);  // one curve at 20 curves a second
    d.push_back(100);
    return d;
  }());
  Free(frames);
  EXPECT_EQ(Entries(dir_), 1);
}

// A half-size pixel has ink exactly where its four have some.
// The ball's edges averaged at half size make more colours than a GIF holds, and it says so.
TEST_F(RecordTest, HalfSizeKeepsTheInkWhereItWas) {
  const std::string said =
      Captured(2, [] { Captured(1, [] { RecordPass(WritePass, "half.gif", Plan(0, true)); }); });
  EXPECT_NE(said.find("averaged at half size, has more than 255 colours"), std::string::npos)
      << said;
  std::vector<int> delays;
  std::vector<BITMAP*> frames = GifFrames("half.gif", &delays);
  ASSERT_EQ(frames.size(), 45u);
  ASSERT_EQ(frames[44]->w, kW / 2);
  ASSERT_EQ(frames[44]->h, kH / 2);
  EXPECT_EQ(delays[0], 10);  // with no pace: ten curves a second
  int wrong = 0;
  for (int y = 0; y < kH / 2; ++y)
    for (int x = 0; x < kW / 2; ++x) {
      const bool inked = getpixel(screen, 2 * x, 2 * y) || getpixel(screen, 2 * x + 1, 2 * y) ||
                         getpixel(screen, 2 * x, 2 * y + 1) ||
                         getpixel(screen, 2 * x + 1, 2 * y + 1);
      wrong += inked != (getpixel(frames[44], x, y) != 0);
    }
  EXPECT_EQ(wrong, 0);
  Free(frames);
}

// The script, then a short stroke that moves the strip once more: an odd move in all.
void WriteAndMoveOnce() {
  WritePass();
  const int stroke[8] = {600, 300, 610, 310, 620, 320, 630, 330};
  Bezier(stroke, kStampsPerScroll);
}

// On the user's paper the GIF's palette holds the paper, and at half size the pen's edges mixed
// with it: every frame is exactly the screen, or its average by fours, in the pen's few colours.
// The fours lie on the strip: after an odd move they start one column in, and the last takes the
// paper coming in at the right.
TEST_F(RecordTest, OnPaperEveryFrameIsExact) {
  destroy_bitmap(ball);
  ball = PenFor(kDefaultSize, {255, 215, 0});
  paper = makecol(255, 255, 240);
  for (bool half : {false, true}) {
    clear_to_color(screen, paper);
    stripmoves = 0;
    const std::string said = Captured(2, [half] {
      Captured(1, [half] { RecordPass(WriteAndMoveOnce, "paper.gif", Plan(0, half)); });
    });
    EXPECT_EQ(said, "") << half;
    ASSERT_EQ(stripmoves % 2, 1);
    std::vector<int> delays;
    std::vector<BITMAP*> frames = GifFrames("paper.gif", &delays);
    ASSERT_EQ(frames.size(), 46u);
    const int w = frames[0]->w, h = frames[0]->h;
    EXPECT_EQ(Count(frames[0], paper), w * h) << half;
    auto on_strip = [](int x, int y) {
      return x < kW ? ScreenPixel(screen, x, y) : PixelOf(paper);
    };
    int wrong = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const Pixel four[4] = {on_strip(2 * x + 1, 2 * y), on_strip(2 * x + 2, 2 * y),
                               on_strip(2 * x + 1, 2 * y + 1), on_strip(2 * x + 2, 2 * y + 1)};
        const Pixel want = half ? Mix(four) : ScreenPixel(screen, x, y);
        wrong += ScreenPixel(frames[45], x, y) != want;
      }
    EXPECT_EQ(wrong, 0) << half;
    Free(frames);
  }
}

TEST_F(RecordTest, APenOfManyColoursIsQuantizedAndSaysSo) {
  destroy_bitmap(ball);
  ball = create_bitmap(256, 1);  // with black, one more than a palette holds
  for (int x = 0; x < 256; ++x) putpixel(ball, x, 0, makecol(x, 255 - x, 200));
  const std::string said =
      Captured(2, [] { Captured(1, [] { RecordPass(WritePass, "many.gif", Plan(0, false)); }); });
  EXPECT_NE(said.find("more than 255 colours"), std::string::npos) << said;
  std::vector<int> delays;
  std::vector<BITMAP*> frames = GifFrames("many.gif", &delays);
  EXPECT_EQ(frames.size(), 45u);
  Free(frames);
}

// With the paper transparent every frame is whole, black's index is the transparent one, and
// each frame is cleared before the next, so the ink the strip moves on never stays behind; the
// last frame is clear exactly where the screen is black.
TEST_F(RecordTest, TransparentPaperIsTheTransparentIndex) {
  RecordPlan plan = Plan(0, false);
  plan.transparent = true;
  const auto two = [] {
    BeginWord(0);
    for (int i = 0; i < 2; ++i) RunCommand(0, i);
  };
  Captured(1, [&] { ASSERT_TRUE(RecordPass(two, "clear.gif", plan)); });
  int err = 0;
  GifFileType* gif = DGifOpenFileName("clear.gif", &err);
  ASSERT_TRUE(gif && DGifSlurp(gif) == GIF_OK);
  ASSERT_EQ(gif->ImageCount, 3);
  for (int i = 0; i < gif->ImageCount; ++i) {
    GraphicsControlBlock control;
    DGifSavedExtensionToGCB(gif, i, &control);
    const GifImageDesc& d = gif->SavedImages[i].ImageDesc;
    EXPECT_EQ(control.TransparentColor, 0) << "frame " << i;
    EXPECT_EQ(control.DisposalMode, DISPOSE_BACKGROUND) << "frame " << i;
    EXPECT_EQ(d.Width * d.Height, kW * kH) << "frame " << i;
  }
  const GifByteType* last = gif->SavedImages[gif->ImageCount - 1].RasterBits;
  int wrong = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) wrong += (getpixel(screen, x, y) == 0) != (last[y * kW + x] == 0);
  EXPECT_EQ(wrong, 0);
  DGifCloseFile(gif, &err);
}

// Seven curves in one frame at a curve every 100 s: 700 s, more than the 655.35 s a GIF delay
// holds, so the frame is carried twice, and the delays still add up to the time it stood.
TEST_F(RecordTest, AFrameLongerThanAGifDelayIsCarriedAsSeveral) {
  RecordPlan plan = Plan(0.01, false);
  plan.stampsperframe = 7 * kSamples;
  const auto seven = [] {
    const int spot[8] = {500, 300, 500, 300, 500, 300, 500, 300};
    for (int i = 0; i < 7; ++i) Bezier(spot);
  };
  ASSERT_TRUE(Captured(1, [&] { RecordPass(seven, "long.gif", plan); }) != "");
  std::vector<int> delays;
  std::vector<BITMAP*> frames = GifFrames("long.gif", &delays);
  EXPECT_EQ(delays, (std::vector<int>{35000, 35000, 100}));
  Free(frames);
}

// Memory that runs out part way through the pass: a line, false, and no private file left.
TEST_F(RecordTest, RunningOutOfMemoryLeavesNoFileBehind) {
  const auto starved = [] {
    const int spot[8] = {500, 300, 500, 300, 500, 300, 500, 300};
    Bezier(spot);
    throw std::bad_alloc();
  };
  const std::string said =
      Captured(2, [&] { EXPECT_FALSE(RecordPass(starved, "pass.gif", Plan(0, false))); });
  EXPECT_EQ(said, "inkstrip: cannot write 'pass.gif': Cannot allocate memory\n");
  EXPECT_EQ(mode.curvestart, nullptr);
  EXPECT_EQ(mode.pressstart, PressScreenshot) << "the mode before the recording is not put back";
  EXPECT_EQ(Entries(dir_), 0);
}

// A finished recording outlives its report: when stdout is full the run fails, says the file
// was kept, and the file is there.
// A frame writer's file and an SVG alike.
TEST_F(RecordTest, AReportThatCannotBeWrittenKeepsTheFile) {
  for (const std::string name : {"pass.gif", "pass.svg"}) {
    const pid_t pid = fork();
    if (pid == 0) {
      dup2(open("/dev/full", O_WRONLY), STDOUT_FILENO);
      std::string said;
      bool ok = true;
      said = Captured(2, [&] { ok = RecordPass(WritePass, name, Plan(0, false)); });
      _exit(!ok && said.find("kept '" + name + "'") != std::string::npos ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << name << " " << status;
    EXPECT_TRUE(IsFile(name.c_str())) << name;
  }
}

// The SVG's own pass sees the stop: nothing said, and no file.
TEST_F(RecordTest, AStopSignalLeavesNoSvgBehind) {
  stopsignal = SIGTERM;
  const std::string said =
      Captured(2, [] { EXPECT_FALSE(RecordPass(WritePass, "pass.svg", Plan(0, false))); });
  stopsignal = 0;
  EXPECT_EQ(said, "");
  EXPECT_EQ(Entries(dir_), 0);
}

}  // namespace
