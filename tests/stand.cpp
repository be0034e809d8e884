// The test stand: the library started with no system driver, a 32-bit memory bitmap as the
// screen, a one-pixel ball, the pen, every flag and the mode (hooks, pace) reset, and a private
// working directory.
#include "stand.h"

#include <gif_lib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "main3.h"
#include "mode.h"
#include "pen.h"
#include "requests.h"
#include "scale.h"
#include "screenshot.h"
#include "stopping.h"
#include "stroke.h"

// The flag is set only once every step has passed; a failed install returns from here through
// ASSERT_EQ with the flag still false, so the next test tries again instead of running on a
// library that never started.
void StartLibraryOnce() {
  static bool started = false;
  if (started) return;
  ASSERT_EQ(install_allegro(SYSTEM_NONE, &errno, atexit), 0);
  set_color_depth(kColorDepth);
  set_color_conversion(COLORCONV_TOTAL);
  started = true;
}

// The mode's context comes back as the void pointer, so it must point at a Screenshot whenever
// this hook is set.
void PressScreenshot(void* shot) { TakeScreenshot(static_cast<Screenshot*>(shot)); }

namespace {

// Every module variable a pass or a test may change, as the program starts: set up before each
// test and again after it, so that a test that fails half way leaks nothing into the next, nor
// into the tests that use no stand. The words' passes keep their state in values of their own;
// a press saves to shot, none after the test.
void ResetModules(Screenshot* shot) {
  Moveto(0, 0);
  lastcx = lastcy = 0;
  t = 0;
  held = 0;
  paper = kBlack;
  escape = false;
  stopsignal = 0;
  // A fresh Mode drops every hook and pace a test set; the press hook is put back below only when
  // there is a shot to save into.
  mode = Mode();
  // TearDown passes null, so after a test no press hook is left pointing at the freed stand's
  // shot_.
  if (shot) {
    *shot = Screenshot();
    mode.context = shot;
    mode.pressstart = PressScreenshot;  // as the live program has it
  }
  stripmoves = 0;
  Unscale();
  mouse_b = 0;
  requests.pressed = 0;
  requests.quitasked = 0;
  StopAtOnce(false);
}

}  // namespace

// The library starts before the first bitmap, so the screen is made at kColorDepth.
void Stand::SetUp() {
  StartLibraryOnce();
  screen = create_bitmap(kW, kH);
  ASSERT_NE(screen, nullptr);
  clear_to_color(screen, 0);
  white_ = makecol(255, 255, 255);
  ball = Row({white_});
  ResetModules(&shot_);
  // umask can only be read by setting it, so it is set to 0 and put straight back; TearDown
  // restores this value.
  umask_ = umask(0);
  umask(umask_);
  char here[4096];
  ASSERT_NE(getcwd(here, sizeof here), nullptr);
  home_ = here;
  // mkdtemp fills the XXXXXX in place, so the template must be a writable array rather than a
  // literal.
  char tmpl[] = "/tmp/inkstrip-test-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  dir_ = tmpl;
  // Tests name their files relative to the working directory, so every file they make lands here
  // and is removed with it.
  ASSERT_EQ(chdir(dir_.c_str()), 0);
}

void Stand::TearDown() {
  // Both are nulled after freeing; a test that replaces screen must leave a bitmap for this to
  // free.
  destroy_bitmap(ball);
  destroy_bitmap(screen);
  ball = nullptr;
  screen = nullptr;
  ResetModules(nullptr);
  umask(umask_);
  // Going home first keeps the process out of the directory that remove_all then deletes.
  if (chdir(home_.c_str()) != 0) ADD_FAILURE() << "cannot go back to " << home_;
  std::filesystem::remove_all(dir_);
}

BITMAP* Stand::Row(std::initializer_list<int> colours) {
  BITMAP* row = create_bitmap(static_cast<int>(colours.size()), 1);
  int i = 0;
  for (int c : colours) putpixel(row, i++, 0, c);
  return row;
}

BITMAP* Stand::Copy(BITMAP* from) {
  BITMAP* to = create_bitmap(from->w, from->h);
  blit(from, to, 0, 0, 0, 0, from->w, from->h);
  return to;
}

// Sizes are compared first, then pixels row by row, stopping at the first that differs.
bool Stand::Same(BITMAP* a, BITMAP* b) {
  if (a->w != b->w || a->h != b->h) return false;
  for (int yy = 0; yy < a->h; ++yy)
    for (int xx = 0; xx < a->w; ++xx)
      if (getpixel(a, xx, yy) != getpixel(b, xx, yy)) return false;
  return true;
}

int Stand::Count(BITMAP* bmp, int colour) {
  int n = 0;
  for (int yy = 0; yy < bmp->h; ++yy)
    for (int xx = 0; xx < bmp->w; ++xx) n += getpixel(bmp, xx, yy) == colour;
  return n;
}

bool Stand::IsFile(const char* name) {
  struct stat st;
  // lstat, so a symlink counts as present even when nothing stands at its target.
  return lstat(name, &st) == 0;
}

int Stand::Entries(const std::string& dir) {
  int n = 0;
  // Only this directory's own entries are counted; there is no recursion.
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir)) ++n;
  return n;
}

std::string Captured(int fd, const std::function<void()>& work) {
  // Flushing every stdio stream first keeps earlier buffered output out of the capture, and
  // flushing again after work puts its buffered output into the file before fd is restored.
  std::fflush(nullptr);
  std::FILE* into = std::tmpfile();
  const int saved = dup(fd);
  dup2(fileno(into), fd);
  work();
  std::fflush(nullptr);
  dup2(saved, fd);
  close(saved);
  std::string got;
  std::rewind(into);
  for (int c; (c = std::fgetc(into)) != EOF;) got += static_cast<char>(c);
  std::fclose(into);
  return got;
}

std::vector<BITMAP*> GifFrames(const char* name, std::vector<int>* delays) {
  std::vector<BITMAP*> frames;
  int err = 0;
  GifFileType* gif = DGifOpenFileName(name, &err);
  if (!gif || DGifSlurp(gif) != GIF_OK) return frames;
  for (int i = 0; i < gif->ImageCount; ++i) {
    BITMAP* canvas = create_bitmap(gif->SWidth, gif->SHeight);
    clear_to_color(canvas, 0);
    // Each frame is drawn over a copy of the frame before, so a frame covering only part of the
    // picture still gives the whole picture.
    if (i > 0) blit(frames.back(), canvas, 0, 0, 0, 0, canvas->w, canvas->h);
    const SavedImage& image = gif->SavedImages[i];
    const GifImageDesc& d = image.ImageDesc;
    // A frame's own colour map wins; otherwise the screen's global map is used.
    const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
    for (int row = 0; row < d.Height; ++row)
      for (int col = 0; col < d.Width; ++col) {
        const GifColorType c = map->Colors[image.RasterBits[row * d.Width + col]];
        putpixel(canvas, d.Left + col, d.Top + row, makecol(c.Red, c.Green, c.Blue));
      }
    GraphicsControlBlock control;
    DGifSavedExtensionToGCB(gif, i, &control);
    // The GIF delay is in hundredths of a second.
    if (delays) delays->push_back(control.DelayTime);
    frames.push_back(canvas);
  }
  DGifCloseFile(gif, &err);
  return frames;
}

std::uint64_t Digest(BITMAP* bmp) {
  // The 64-bit FNV offset basis and prime; each pixel is folded in as one 32-bit value rather than
  // byte by byte, so a digest depends on the colour depth.
  std::uint64_t h = 14695981039346656037ull;
  for (int row = 0; row < bmp->h; ++row) {
    for (int col = 0; col < bmp->w; ++col) {
      h ^= static_cast<std::uint32_t>(getpixel(bmp, col, row));
      h *= 1099511628211ull;
    }
  }
  return h;
}

std::string CurveName(const CurveDigest& c) {
  // c.word indexes kWordNames, so it must be 0 or 1.
  return "word " + std::to_string(c.word) + " (" + kWordNames[c.word] + ") command " +
         std::to_string(c.command);
}

RecordPlan Plan(double pace, bool half) {
  RecordPlan plan;
  plan.stampsperframe = kSamples;
  plan.pace = pace;
  plan.half = half;
  return plan;
}

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

std::vector<Glyph> TheFont() {
  std::vector<Glyph> glyphs;
  EXPECT_EQ(ReadFont(kFontFile, &glyphs), "");
  return glyphs;
}

double Top(const std::vector<std::vector<FontPoint>>& strokes) {
  // The bounds 99 and -99 are what empty strokes return.
  double top = 99;
  for (const auto& stroke : strokes)
    for (FontPoint p : stroke) top = std::min(top, p.y);
  return top;
}

double Lowest(const std::vector<std::vector<FontPoint>>& strokes) {
  double lowest = -99;
  for (const auto& stroke : strokes)
    for (FontPoint p : stroke) lowest = std::max(lowest, p.y);
  return lowest;
}

bool SameStrokes(const Glyph& a, const Glyph& b) {
  if (a.strokes.size() != b.strokes.size()) return false;
  for (std::size_t i = 0; i < a.strokes.size(); ++i) {
    if (a.strokes[i].size() != b.strokes[i].size()) return false;
    // Points must match exactly and in the same order; a glyph drawn the same way in another order
    // is not the same.
    for (std::size_t k = 0; k < a.strokes[i].size(); ++k)
      if (a.strokes[i][k].x != b.strokes[i][k].x || a.strokes[i][k].y != b.strokes[i][k].y)
        return false;
  }
  return true;
}
