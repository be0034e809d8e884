// The program's shell: reads the command line, starts the library (Allegro) and the display, loads
// the ball and writes the handwriting script, or the user's own words, pass after pass until the
// user or a signal stops it; or records one pass with no display.
#include <allegro.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "ball.h"
#include "cmdline.h"
#include "colour.h"
#include "display.h"
#include "drawn.h"
#include "font.h"
#include "geometry.h"
#include "hands.h"
#include "inkpen.h"
#include "lettering.h"
#include "main3.h"
#include "mode.h"
#include "pacing.h"
#include "penscale.h"
#include "present.h"
#include "record.h"
#include "requests.h"
#include "safesave.h"
#include "say.h"
#include "scale.h"
#include "screenshot.h"
#include "sheet.h"
#include "sprite.h"
#include "stopping.h"
#include "stroke.h"
#include "textfile.h"
#include "textprogram.h"
#include "trace.h"
#include "wordpasses.h"
#include "xwindows.h"

namespace {

// Everything the program reads or checks on disk, taken before the library starts, so that a
// bad file or an unwritable place costs no mode switch and no lost screenshot: the pen, as the
// very bytes that were checked, unless it is drawn in the user's ink; the user's words, where they
// come from, and the font for them; the directory the result goes to.
struct Inputs {
  std::string penpath;
  std::vector<unsigned char> pen;
  WordsRun words;  // no text and no feed: the script
  std::vector<Glyph> font;
  InkPen ink;  // the pen as smooth ink, made beside the sprite when the run stamps it
};

// The script's own words are far wider than a page unpulled, so a page without words writes them
// in the hand.
constexpr const char* kPageGreeting = "Hello world";

bool Scripted(const Inputs& in) { return in.words.text.empty() && !FeedOpen(in.words.feed); }

// The script written pixel for pixel at 1024x768, on the screen or into a file, stamps the
// sprite's own pixels as ever; everything else is drawn in smooth ink.
bool Smooth(const Options& options, const Inputs& in) {
  return !Scripted(in) || Scaled(options) || !Unscaled() || options.half;
}

// The smooth pen of the run, or none when it stamps the sprite itself.
const InkPen* SmoothPen(const Options& options, const Inputs& in) {
  return Smooth(options, in) && Inks(in.ink) ? &in.ink : nullptr;
}

// The sprite's mask colour shows what is under it: ink of exactly that colour is moved one step
// off it, or its pen would leave no mark.
Colour OffMask(Colour ink) {
  if (ink == kBallMask) --ink.r;
  return ink;
}

// The ink the run writes in: the user's, or the ball's own blue for the script and the pale one
// of the words' pen.
Colour InkColour(const Options& options, bool scripted) {
  if (options.ink) return OffMask(*options.ink);
  return scripted ? kBallInk : kPenColour;
}

// Whether the run stamps a sprite read from a file: the user's, or the ball's own for the script
// when no ink is given; the user's words are written with a pen drawn for the hand.
bool StampsSprite(const Options& options, const Inputs& in) {
  return !options.sprite.empty() || (!options.ink && Scripted(in));
}

// The run's one pen, at the drawing's scale: the sprite read at the start, loaded; or drawn, as
// the hand's pen for the user's words or the ball in the user's ink for the script; made as
// smooth ink beside it when the run needs it.
BITMAP* ThePen(const Options& options, Inputs* in) {
  InkPen* ink = Smooth(options, *in) ? &in->ink : nullptr;
  if (StampsSprite(options, *in)) return PenAtScale(LoadPen(in->pen, in->penpath), ink);
  if (!Scripted(*in)) {
    BITMAP* pen = PenFor(options.style.size, InkColour(options, false), ink);
    if (!pen) Say("cannot draw the pen", "not enough memory");
    return pen;
  }
  const int size = std::max(1, ScaledPixels(kBallSize));
  if (ink) *ink = InkBall(size, *options.ink);
  BITMAP* pen = DrawBall(size, OffMask(*options.ink));
  if (!pen) Say("cannot draw the pen", "not enough memory");
  return pen;
}

// The screen just started becomes the user's paper, and every scroll brings in more of it.
void LayPaper(const Options& options) {
  if (!options.paper) return;
  paper = makecol(options.paper->r, options.paper->g, options.paper->b);
  clear_to_color(screen, paper);
}

// A font whose glyphs for the text have no strokes at all would leave nothing to write, and a
// pass with no curve never looks at the user's requests. A feed's lines are looked at as they
// come.
bool ReadFontFor(const std::string& given, const std::string& text, std::vector<Glyph>* glyphs) {
  const std::string path = given.empty() ? "" : HandPath(given);
  if (!given.empty() && path.empty()) {
    Say("no hand is called " + Quoted(given), "--list-fonts lists them");
    return false;
  }
  if (!given.empty()) {
    if (const std::string why = ReadHand(path, glyphs); !why.empty()) {
      Say("cannot use the font " + Quoted(path), why);
      return false;
    }
  } else if (const std::string why = ReadFont(kFontFile, glyphs); !why.empty()) {
    Say(std::string("cannot read the handwriting font ") + kFontFile,
        why + " (it comes with Debian's " + kFontPackage + " package)");
    return false;
  }
  if (text.empty() || Inked(text, *glyphs)) return true;
  Say("nothing to write", "the hand has no glyph for any character of the words");
  return false;
}

// A page keeps the lines of a file or a program's output as lines.
bool ReadWords(const Options& o, WordsRun* words) {
  const char between = o.page ? '\n' : ' ';
  if (!o.textfile.empty())
    return ReadTextFile(o.textfile, &words->text, &words->feed, kWholeWithin, between) !=
           TextFile::kFailed;
  words->program.command = o.textprogram;
  words->program.between = between;
  if (!o.textprogram.empty()) return RunTextProgram(&words->program, &words->text);
  words->text = o.text;
  return true;
}

// The file a run makes: the recording, or where a press saves; a screensaver saves nothing.
std::string ResultFile(const Options& o) {
  if (!o.record.empty()) return o.record;
  if (!o.output.empty()) return o.output;
  if (!o.outputdir.empty()) return ShotName(o.outputdir, std::time(nullptr));
  return IntoGivenWindow(o) ? "" : kDumpFile;
}

// The words are read last, so that a source that can be read only once is not spent on a run
// that cannot start.
bool ReadInputs(const Options& o, Inputs* in) {
  if (!o.sprite.empty() && !ReadPen(o.sprite, &in->penpath, &in->pen)) return false;
  const std::string result = ResultFile(o);
  if (const std::string why = result.empty() ? "" : NewFileProblem(result.c_str()); !why.empty()) {
    Say("cannot write " + Quoted(result), why);
    return false;
  }
  if (!ReadWords(o, &in->words)) return false;
  if (o.page && Scripted(*in)) in->words.text = kPageGreeting;
  // The script's ball is read only now that it is known to be stamped; words given were read
  // already, so nothing that can be read only once is spent if it cannot be.
  if (o.sprite.empty() && StampsSprite(o, *in) && !ReadPen("", &in->penpath, &in->pen))
    return false;
  return Scripted(*in) || ReadFontFor(o.font, in->words.text, &in->font);
}

// The timer drives the other two; without the mouse the run could never be pressed, without the
// keyboard never escaped. install_mouse counts the buttons, or is -1 when it finds no mouse; the
// others fail only when the library cannot start their thread.
bool StartInput() {
  const char* what = nullptr;
  const char* why = "the library did not say why (perhaps too little memory)";
  if (install_timer() != 0) {
    what = "cannot start the timer";
  } else if (install_keyboard() != 0) {
    what = "cannot use the keyboard";
  } else if (install_mouse() < 0) {
    what = "cannot use the mouse";
    why = "no mouse driver found";
  }
  if (!what) return true;
  Say(what, allegro_error[0] ? allegro_error : why);
  return false;
}

bool StartUp(const Options& options, Inputs* in) {
  if (!StartLibrary()) return false;
  CatchStopSignals();
  if (!StartInput()) {
    allegro_exit();
    return false;
  }
  WatchRequests();
  // A stop signal that came while the library started ends the program before any mode switch.
  if (stopsignal || !StartDisplay(options.windowed)) {
    allegro_exit();
    return false;
  }
  LayPaper(options);
  if ((ball = ThePen(options, in))) return true;
  allegro_exit();
  return false;
}

// What one pass writes: the script's two words, or the user's own; the words' passes carry their
// state in the inputs.
Pass PassFor(const Options& options, Inputs* in) {
  if (Scripted(*in)) return WritePass;
  in->words.recording = !options.record.empty();
  in->words.page = options.page;
  in->words.align = options.align;
  in->words.hold = options.hold;
  in->words.style = options.style;
  in->words.font = &in->font;
  return WordsPass(&in->words);
}

// The pass loop, in the given mode: pass after pass until a request or a signal stops the
// writing, which the pass under way then runs through without drawing.
void WriteUntilStopped(const Options& options, Inputs* in, const Mode& shown) {
  const Pass pass = PassFor(options, in);
  Pace pace = PaceOf(options.pace);
  Mode inked = shown;
  inked.pace = &pace;
  inked.ink = SmoothPen(options, *in);
  Trace trace;
  RunIn(Traced(inked, &trace), [&pass] { WritePasses(pass); });
  CloseFeed(&in->words.feed);
  EndTrace(&trace);
}

// A pass's length for its progress: the script's is fixed, a text's as wide as it is; a feed's
// is not known ahead.
long long ExpectedStamps(const Inputs& in) {
  if (Scripted(in)) return static_cast<long long>(CommandsIn(0) + CommandsIn(1)) * kSamples;
  if (FeedOpen(in.words.feed)) return 0;
  if (in.words.page) return PageStamps(in.words.sheet);
  return PassStamps(in.words.hand);
}

// The frame just around the page's writing, a margin in proportion to the hand, even each way and
// within the screen; a feed, whose lines are not known yet, keeps the whole screen.
constexpr int kTrimMarginPerSize = 3;  // the margin is the hand's size over this

void TrimTo(Inputs* in, int size, RecordPlan* plan) {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  if (FeedOpen(in->words.feed) || !PageInk(&in->words.sheet, &x0, &y0, &x1, &y1)) return;
  const int margin = ScaledPixels(size / kTrimMarginPerSize);
  x0 = std::max(0, x0 - margin);
  y0 = std::max(0, y0 - margin);
  x1 = std::min(screen->w, x1 + margin);
  y1 = std::min(screen->h, y1 + margin);
  plan->width = std::min(screen->w / 2 * 2, (std::max(kLeastFrameW, x1 - x0) + 1) / 2 * 2);
  plan->height = std::min(screen->h / 2 * 2, (std::max(kLeastFrameH, y1 - y0) + 1) / 2 * 2);
  plan->left = std::clamp(x0, 0, screen->w - plan->width);
  plan->top = std::clamp(y0, 0, screen->h - plan->height);
  plan->cropped = true;
}

// One pass on a memory screen into a GIF, with no display: the script's curves a frame each, a
// text's at a steady rhythm of stamps; or into a video, 30 frames a second of the pass's time. A
// second stop signal waits until the unfinished file is gone.
bool RecordWith(const Options& options, Inputs* in, ScreenSheet* sheet) {
  RecordPlan plan;
  plan.stampsperframe = Scripted(*in) ? kSamples : kTextFrameStamps;
  plan.pace = options.pace;
  plan.half = options.half;
  plan.transparent = options.transparent;
  plan.ink = InkColour(options, Scripted(*in));
  plan.scroll = MoveSheet;
  plan.scrolling = sheet;
  const Pass pass = PassFor(options, in);
  plan.stamps = ExpectedStamps(*in);
  if (FeedOpen(in->words.feed))
    plan.waiting = "recording " + Quoted(options.record) + " until the live feed ends";
  plan.hold = options.hold;
  if (options.trim) TrimTo(in, options.style.size, &plan);
  plan.inkpen = SmoothPen(options, *in);
  BeginSave();
  const bool recorded = RecordPass(pass, options.record, plan);
  EndSave();
  CloseFeed(&in->words.feed);
  return recorded;
}

// The library comes first here, since it opens no display, so that the signals are caught while
// a large pen is read, loaded and its colours gathered, which the library cannot cut short. Until
// the recording has a file there is nothing to tidy up: a signal ends the program at once. A
// recording of another size is drawn at its scale, as a scaled screen is, and on a sheet, which
// saves the copy of the whole screen at each move of the strip.
int Record(const Options& options) {
  if (options.videow) ScaleToFit(options.videow, options.videoh);
  if (!StartMemoryScreen()) return 1;
  LayPaper(options);
  ScreenSheet sheet;
  if (!StartSheet(&sheet)) return 1;
  StopAtOnce(true);
  CatchStopSignals();
  Inputs in;
  bool recorded = false;
  if (ReadInputs(options, &in) && (ball = ThePen(options, &in))) {
    recorded = RecordWith(options, &in, &sheet);
    destroy_bitmap(ball);
  }
  StopAtOnce(false);
  EndSheet(&sheet);
  allegro_exit();
  return recorded ? 0 : 1;
}

// Where a scaled screen is shown: a screensaver's window, a given one, or one of our own.
Stage StageFor(const Options& options) {
  Stage stage;
  stage.windowed = options.windowed;
  stage.window = options.windowid;
  stage.windowname = options.windowname;
  stage.root = options.root;
  return stage;
}

// A scaled run's own state: its window, the sheet under its screen, and where a press saves the
// screen (none for a window given by another program, which takes no presses).
struct ScaledRun {
  Showing* showing = nullptr;
  ScreenSheet* sheet = nullptr;
  Screenshot* shot = nullptr;
};

Showing* ShowingOf(void* run) { return static_cast<ScaledRun*>(run)->showing; }

// A scaled screen shows the pen's progress at every curve and, paced, every stamp, takes its
// requests from its own window's events, and moves a window along a wider sheet to scroll.
Mode ScaledMode(ScaledRun* run) {
  Mode scaled;
  scaled.context = run;
  scaled.requestpoll = [](void* r) { LookAtWindow(ShowingOf(r)); };
  if (run->shot) {
    scaled.pressstart = [](void* r) { TakeScreenshot(static_cast<ScaledRun*>(r)->shot); };
  }
  scaled.curvestart = [](void* r, const int*, int) { ShowChanges(ShowingOf(r)); };
  scaled.stampdrawn = [](void* r) { ShowChanges(ShowingOf(r)); };
  scaled.scroll = [](void* r, int pixels) { MoveSheet(static_cast<ScaledRun*>(r)->sheet, pixels); };
  scaled.inked = [](void* r, int x, int y, int w, int h) {
    NoteDrawn(&ShowingOf(r)->drawn, x, y, w, h);
  };
  return scaled;
}

// The library's own display: its screen is the one shown, and only a press needs the shell.
Mode DisplayMode(Screenshot* shot) {
  Mode live;
  live.context = shot;
  live.pressstart = [](void* s) { TakeScreenshot(static_cast<Screenshot*>(s)); };
  return live;
}

// The drawing fills what it is shown on at that one's own scale, so that a pixel drawn is a pixel
// seen: a full screen is drawn at the monitor's size, and a press saves all of it; a given window
// at its size. A window of our own opens at 1024x768 and is drawn at that size however it is
// resized.
void SizeTheDrawing(const Stage& stage) {
  int w = kScreenW, h = kScreenH;
  if (!TakesInput(stage) || !stage.windowed) SizeToFill(stage.window, stage.root, &w, &h);
  ScaleToFit(w, h);
}

// The writing on a memory screen, shown scaled: filling the display, in a window the user can
// resize, or in a window another program gives, as a screensaver does. Only a screen of our
// own takes presses; a given window's end ends the program as Escape does. Until the writing
// begins there is nothing to tidy up, so a stop signal ends the program at once, however long a
// large drawing takes to set up.
int Show(const Options& options, Inputs* in, Screenshot* shot) {
  const Stage stage = StageFor(options);
  SizeTheDrawing(stage);
  if (!StartMemoryScreen()) return 1;
  StopAtOnce(true);
  CatchStopSignals();
  LayPaper(options);
  ScreenSheet sheet;
  if (!StartSheet(&sheet)) return 1;
  Showing showing;
  showing.drawn.sheet = &sheet;
  const bool started = StartShowing(stage, &showing);
  bool wrote = false;
  if (started && (ball = ThePen(options, in))) {
    StopAtOnce(false);
    ScaledRun run{&showing, &sheet, TakesInput(stage) ? shot : nullptr};
    WriteUntilStopped(options, in, ScaledMode(&run));
    destroy_bitmap(ball);
    wrote = true;
  }
  StopShowing(&showing);
  EndSheet(&sheet);
  allegro_exit();
  return wrote && !shot->failed ? 0 : 1;
}

// Throwing std::bad_alloc takes memory too, and the C++ runtime has none of its own put by when
// it started short of it: so some is kept back from the start, and given up to the throw when
// an allocation first fails. Thereafter a failure throws as usual, into what is left of it.
constexpr std::size_t kReserveBytes = 16 * 1024;
void* reserve = nullptr;  // global: std::set_new_handler's handler takes no context

void SpendReserve() {
  std::set_new_handler(nullptr);
  std::free(reserve);
  reserve = nullptr;
  throw std::bad_alloc();
}

bool KeepReserve() {
  reserve = std::malloc(kReserveBytes);
  if (!reserve) return false;
  std::set_new_handler(SpendReserve);
  return true;
}

int Go(int argc, char** argv) {
  Options options;
  const int status = ReadCommandLine(argc, argv, &options);
  if (status != kGoOn) return status;
  if (!options.record.empty()) return Record(options);
  Inputs inputs;
  if (!ReadInputs(options, &inputs)) return 1;
  Screenshot shot;
  if (!options.output.empty()) shot.file = options.output;
  if (!options.outputdir.empty()) shot.file = options.outputdir;
  if (Scaled(options)) return Show(options, &inputs, &shot);
  if (!StartUp(options, &inputs)) return 1;
  WriteUntilStopped(options, &inputs, DisplayMode(&shot));
  destroy_bitmap(ball);
  allegro_exit();
  return shot.failed ? 1 : 0;
}

}  // namespace

// Memory that runs out where nothing nearer could answer for it still ends the program with a
// line and status 1; the library's own exit handler shuts it down.
int main(int argc, char** argv) {
  HoldStopSignals();
  CheckStdoutAtExit();
  KeepStandardStreamsOpen();
  if (!KeepReserve()) {
    Say("cannot go on", "not enough memory");
    return Leave(1);
  }
  try {
    return Leave(Go(argc, argv));
  } catch (const std::bad_alloc&) {
    Say("cannot go on", "not enough memory");
  } catch (const std::exception& e) {
    Say("cannot go on", e.what());
  }
  return Leave(1);
}
END_OF_MAIN()
