// The scaled screen: the memory screen made into a picture of a display's or a window's size, as
// large as its shape allows, centred, with bars beside it where a window of our own is given
// another shape (the showing paints them with the paper), at every size from a screensaver's
// preview to 4K; kept right while the strip moves under it by moving what is shown and making again
// only what was drawn and what came into view; and the window's pixel formats.
#include <cstdint>
#include <cstring>
#include <vector>

#include "drawn.h"
#include "main3.h"
#include "mode.h"
#include "picture.h"
#include "sheet.h"
#include "stand.h"
#include "stroke.h"

namespace {

using PresentTest = Stand;

constexpr int kCorner = 64;  // pixels of the marks in the strip's corners

// A window's pixels as a true-colour X server lays them out at 24 bits: 0xRRGGBB, 4 bytes each.
struct Shown {
  int w, h;
  std::vector<std::uint32_t> px;
  Shown(int width, int height) : w(width), h(height), px(static_cast<size_t>(w) * h) {}
  std::uint32_t At(int x, int y) const { return px[static_cast<size_t>(y) * w + x] & 0xFFFFFF; }
  Pixels From(int x, int y) {
    Pixels p;
    p.data = reinterpret_cast<char*>(&px[static_cast<size_t>(y) * w + x]);
    p.pitch = w * 4;
    return p;
  }
};

// The smallest rectangle holding every pixel that is not black.
Box Lit(const Shown& s) {
  int x0 = s.w, y0 = s.h, x1 = -1, y1 = -1;
  for (int y = 0; y < s.h; ++y)
    for (int x = 0; x < s.w; ++x)
      if (s.At(x, y)) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
      }
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

TEST_F(PresentTest, TheStripFillsEverySizeWithItsShapeKeptAndBars) {
  const struct {
    int w, h;
    Box box;
  } kSizes[] = {
      {1920, 1080, {240, 0, 1440, 1080}},  {3840, 2160, {480, 0, 2880, 2160}},
      {1280, 720, {160, 0, 960, 720}},     {640, 480, {0, 0, 640, 480}},
      {200, 150, {0, 0, 200, 150}},        {300, 600, {0, 188, 300, 225}},
      {3840, 1080, {1200, 0, 1440, 1080}},
  };
  clear_to_color(screen, makecol(255, 255, 255));
  rectfill(screen, 0, 0, kCorner - 1, kCorner - 1, makecol(255, 0, 0));
  rectfill(screen, kW - kCorner, kH - kCorner, kW - 1, kH - 1, makecol(0, 255, 0));
  for (const auto& size : kSizes) {
    SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
    Shown s(size.w, size.h);
    const Box b = Letterbox(kW, kH, size.w, size.h);
    DrawPicture(screen, ViewAt(Scale(b, kW, kH), 0), {0, 0, b.w, b.h}, s.From(b.x, b.y));
    const Box lit = Lit(s);
    EXPECT_NEAR(lit.x, size.box.x, 1);
    EXPECT_NEAR(lit.y, size.box.y, 1);
    EXPECT_NEAR(lit.w, size.box.w, 1);
    EXPECT_NEAR(lit.h, size.box.h, 1);
    const int inset = 2;  // clear of the scaled corner marks' edges
    EXPECT_EQ(s.At(lit.x + inset, lit.y + inset), 0xFF0000u);
    EXPECT_EQ(s.At(lit.x + lit.w - 1 - inset, lit.y + lit.h - 1 - inset), 0x00FF00u);
    EXPECT_EQ(s.At(lit.x + lit.w / 2, lit.y + lit.h / 2), 0xFFFFFFu);
  }
}

// What a showing does to the window, done to a picture of memory: the server's move, then the
// rectangles made again.
struct Follower {
  Shown shown, fresh;
  View view;
  Drawn notes;  // of the screen the showings follow
  int frames = 0, wrong = 0, firstwrong = -1;
  Follower(int w, int h) : shown(w, h), fresh(w, h) {}

  void Apply(const Update& u, const View& now) {
    if (u.moved > 0)
      for (int y = 0; y < shown.h; ++y)
        std::memmove(&shown.px[static_cast<size_t>(y) * shown.w],
                     &shown.px[static_cast<size_t>(y) * shown.w + u.moved],
                     static_cast<size_t>(shown.w - u.moved) * 4);
    for (int i = 0; i < u.count; ++i) DrawPicture(screen, now, u.made[i], shown.From(0, 0));
    view = now;
  }

  // A showing, and the picture made afresh to hold it against.
  void Frame() {
    StripArea drawn[kDrawnAreas];
    const int areas = TakeDrawn(&notes, drawn);
    const View now = ViewAt(view.k, Shifted(notes));
    Apply(PlanUpdate(view, now, drawn, areas, shown.w, shown.h), now);
    DrawPicture(screen, now, {0, 0, fresh.w, fresh.h}, fresh.From(0, 0));
    if (shown.px != fresh.px && wrong++ == 0) firstwrong = frames;
    ++frames;
  }
};

Follower* following = nullptr;
constexpr int kStampsPerFrame = 13;  // frames fall at every stamp of a curve in turn

// The word "Hello" with the real pen on the sheet, shown every few stamps in pictures scaled up,
// not at all, and down: every showing is the picture made afresh, through the sheet's return to
// its start and the word's curves drawn over the columns moved.
TEST_F(PresentTest, MovingWhatIsShownAndMakingAgainWhatChangedIsThePictureMadeAfresh) {
  destroy_bitmap(ball);
  ball = load_bitmap(BALL_FILE, nullptr);
  ASSERT_NE(ball, nullptr);
  const struct { int w, h; } kPictures[] = {{1440, 1080}, {1024, 768}, {200, 150}};
  for (const auto& p : kPictures) {
    SCOPED_TRACE(std::to_string(p.w) + "x" + std::to_string(p.h));
    clear_to_color(screen, 0);
    ScreenSheet sheet;
    ASSERT_TRUE(StartSheet(&sheet));
    mode = Mode();
    mode.context = &sheet;
    mode.scroll = MoveSheet;
    Follower f(p.w, p.h);
    f.notes.sheet = &sheet;
    NoteDrawing(&f.notes, screen);
    f.Apply(WholeUpdate(p.w, p.h), ViewAt(Scale({0, 0, p.w, p.h}, kW, kH), sheet.shifted));
    following = &f;
    mode.stampmade = [](void*) {
      if (t % kStampsPerFrame == 0) following->Frame();
    };
    WriteWord(0);
    NoteDrawing(&f.notes, nullptr);
    EndSheet(&sheet);
    screen = create_bitmap(kW, kH);  // for the next size and the stand
    EXPECT_GT(sheet.shifted, kW) << "the sheet went back to its start";
    EXPECT_GT(f.frames, 150);
    EXPECT_EQ(f.wrong, 0) << "first at showing " << f.firstwrong;
  }
}

// Rectangles, a line and sprites scattered over the screen and off its edges, more of them than
// the areas kept: every pixel changed lies in an area given, and the areas given are forgotten.
TEST_F(PresentTest, EveryPixelDrawnLiesInAnAreaGiven) {
  clear_to_color(screen, 0);
  Drawn notes;
  NoteDrawing(&notes, screen);
  StripArea drawn[kDrawnAreas];
  TakeDrawn(&notes, drawn);
  BITMAP* before = Copy(screen);
  const int red = makecol(255, 0, 0);
  for (int i = 0; i < 20; ++i)
    rectfill(screen, i * 97 % kW, i * 61 % kH, i * 97 % kW + 2, i * 61 % kH + 3, red);
  line(screen, 500, 700, 520, 650, red);
  putpixel(screen, 1023, 767, red);
  vline(screen, 7, 10, 5, red);
  draw_sprite(screen, ball, -1, 300);
  draw_sprite(screen, ball, 0, 301);
  const int areas = TakeDrawn(&notes, drawn);
  EXPECT_LE(areas, kDrawnAreas);
  int uncovered = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      if (getpixel(screen, x, y) == getpixel(before, x, y)) continue;
      bool in = false;
      for (int i = 0; i < areas; ++i)
        in = in || (x >= drawn[i].x0 && x < drawn[i].x1 && y >= drawn[i].y0 && y < drawn[i].y1);
      uncovered += !in;
    }
  EXPECT_EQ(uncovered, 0);
  EXPECT_EQ(TakeDrawn(&notes, drawn), 0) << "areas given are forgotten";
  NoteDrawing(&notes, nullptr);
  putpixel(screen, 5, 5, red);
  EXPECT_EQ(TakeDrawn(&notes, drawn), 0) << "a screen no longer watched notes nothing";
  destroy_bitmap(before);
}

// Orange (255, 128, 0) as a 16-bit 5-6-5 window takes it, in both byte orders, and as a 32-bit
// one whose server is big-endian.
TEST_F(PresentTest, PixelsTakeTheWindowsFormatAndByteOrder) {
  clear_to_color(screen, makecol(255, 128, 0));
  const struct {
    int bytes;
    bool msbfirst;
    unsigned long red, green, blue;
    std::vector<unsigned char> want;
  } kFormats[] = {
      {2, false, 0xF800, 0x07E0, 0x001F, {0x00, 0xFC}},
      {2, true, 0xF800, 0x07E0, 0x001F, {0xFC, 0x00}},
      {4, true, 0xFF0000, 0xFF00, 0xFF, {0x00, 0xFF, 0x80, 0x00}},
      {4, false, 0xFF, 0xFF00, 0xFF0000, {0xFF, 0x80, 0x00, 0x00}},
  };
  for (const auto& f : kFormats) {
    SCOPED_TRACE(std::to_string(f.bytes) + (f.msbfirst ? " MSB first" : " LSB first"));
    std::vector<unsigned char> out(static_cast<size_t>(2 * f.bytes), 0xAA);
    Pixels p;
    p.data = reinterpret_cast<char*>(out.data());
    p.pitch = 2 * f.bytes;
    p.bytes = f.bytes;
    p.msbfirst = f.msbfirst;
    p.red = f.red;
    p.green = f.green;
    p.blue = f.blue;
    DrawPicture(screen, ViewAt(1, 0), {1, 0, 1, 1}, p);
    EXPECT_EQ(std::vector<unsigned char>(out.begin() + f.bytes, out.end()), f.want);
    EXPECT_EQ(out[0], 0xAA) << "a pixel left of the rectangle was written";
  }
}

}  // namespace
