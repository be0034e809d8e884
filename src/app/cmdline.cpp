// The command line, read with getopt_long from the option table; numbers are read whole and
// checked for range, text for what the font can write, and file names for a format the
// program writes.
#include "cmdline.h"

#include <getopt.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "hands.h"
#include "helptext.h"
#include "letters.h"
#include "record.h"
#include "safesave.h"
#include "say.h"
#include "xwindows.h"

#ifndef INKSTRIP_VERSION
#error "the build gives INKSTRIP_VERSION"
#endif

namespace {

// The exit status for a refused command line; BadLine returns it, and ReadCommandLine passes it on
// as its own result.
constexpr int kBadLine = 2;
// TakePaper compares the whole value with this word, so only that exact spelling turns on
// transparency; any other value is read as a colour.
constexpr const char* kTransparent = "transparent";
// Every id here is above any char value, so a long option's id never meets a letter, ':' or '?':
// the option at place 3 of the table gets 259, while --help keeps 'h'.
constexpr int kFirstLongId = 256;  // getopt_long ids above any one-letter option's

// Every refusal in ReadCommandLine goes through here: the problem and then the usage go to stderr,
// so stdout stays empty when the line is refused.
int BadLine(const std::string& problem) {
  std::fprintf(stderr, "inkstrip: %s\n%s\n", problem.c_str(), kUsage);
  return kBadLine;
}

// As coreutils does: text that could not be written out is a failure, said on stderr.
int Printed() { return StdoutWritten() ? 0 : kWriteFailed; }

// A file name is never empty: an empty one would quietly stand for the default, or for nothing.
std::string NameProblem(const char* option, const char* name) {
  // Only emptiness is checked here; any other name is passed on unchanged, and each reader adds
  // its own checks, such as the endings --output and --record take.
  if (name[0] == '\0') return std::string(option) + " takes a file name, not an empty one";
  return "";
}

// %g writes the shortest form, so 0.5 reads as "0.5" and 60 as "60", as a user would type them,
// not "60.000000".
std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// A number from lowest to highest in plain decimal only: no sign, no spaces, no hexadecimal, no
// "inf" or "nan".
bool ReadDecimal(const char* text, double lowest, double highest, double* number) {
  // Only digits, '.', 'e', 'E', '+' and '-' may appear, so " 5", "0x10", "inf" and "nan" fail here
  // before strtod could take them.
  if (text[0] == '\0' || std::strspn(text, "0123456789.eE+-") != std::strlen(text)) return false;
  // The first character must be a digit or a point, so "+5", "-1" and "e5" are refused; a sign can
  // then stand only after the exponent mark, as in "1e-2".
  if (!(std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '.')) return false;
  char* end = nullptr;
  // strtod sets errno only on failure, so it is cleared first to tell an overflow of this call
  // from an earlier one.
  errno = 0;
  const double value = std::strtod(text, &end);
  // Leftover text refuses values strtod reads only in part: "1.2.3" stops at the second point and
  // "5e" at the 'e'. ERANGE refuses "1e999", and a value as small as "1e-999" too.
  if (*end != '\0' || errno == ERANGE) return false;
  // Both bounds are inclusive: with 0 to 60, "60" is taken and "60.1" refused. On any refusal
  // *number is left as it was.
  if (!(value >= lowest && value <= highest)) return false;
  *number = value;
  return true;
}

// A whole number from lowest to highest, in plain decimal digits.
bool ReadWhole(const char* text, unsigned long lowest, unsigned long highest,
               unsigned long* value) {
  // Digits only, so "-1", which strtoul would turn into a huge value, and "" are both refused
  // before any reading.
  if (text[0] == '\0' || std::strspn(text, "0123456789") != std::strlen(text)) return false;
  errno = 0;
  // No end pointer is needed, as every character is already known to be a digit.
  const unsigned long read = std::strtoul(text, nullptr, 10);
  // ERANGE marks a number too large for unsigned long; the range check is inclusive, and *value
  // changes only when all checks pass.
  if (errno == ERANGE || read < lowest || read > highest) return false;
  *value = read;
  return true;
}

// The readers of the options' values, in the table's order; an option that takes no value
// only raises its flag.

template <bool Options::*flag>
std::string Raise(const char*, Options* o) {
  // One function is made for each flag through the pointer to member, all with the reader's
  // signature the table needs; the value, null for these options, is ignored, and the empty answer
  // means accepted.
  o->*flag = true;
  return "";
}

// ReadDecimal writes o->pace only when the number is in range, so a refusal leaves the default
// pace in place.
std::string TakePace(const char* value, Options* o) {
  if (ReadDecimal(value, kSlowestPace, kFastestPace, &o->pace)) return "";
  return "--pace takes a number of curves a second from " + PaceRange() + ", not " + Quoted(value);
}

// A line break is read here as a space, as only a page writes it; without --page it is refused
// once the whole line is read.
std::string TakeText(const char* value, Options* o) {
  // A copy with its line breaks as spaces is checked, so a break alone never refuses the text
  // here; "a\nb" is checked as "a b".
  std::string flat = value;
  std::replace(flat.begin(), flat.end(), '\n', ' ');
  if (std::string why = TextProblem(flat); !why.empty()) return why;
  // The text is kept with its line breaks; PageProblem later refuses them unless --page is given,
  // once the whole line has been read.
  o->text = value;
  return "";
}

std::string TakeSize(const char* value, Options* o) {
  unsigned long size = 0;
  if (!ReadWhole(value, kSmallestSize, kLargestSize, &size))
    return "--size takes the height of an x in pixels, a whole number from " +
           std::to_string(kSmallestSize) + " to " + std::to_string(kLargestSize) + ", not " +
           Quoted(value);
  // sized lets LineProblem tell a given --size from the default and refuse it without words.
  o->style.size = static_cast<int>(size);
  o->sized = true;
  return "";
}

std::string TakeVary(const char*, Options* o) {
  // The table gives --vary no value, so the value passed is not read.
  o->style.vary = true;
  return "";
}

std::string TakeSeed(const char* value, Options* o) {
  unsigned long seed = 0;
  if (!ReadWhole(value, 0, kLargestSeed, &seed))
    return "--seed takes a whole number from 0 to " + std::to_string(kLargestSeed) + ", not " +
           Quoted(value);
  o->style.seed = static_cast<unsigned>(seed);
  // seeded records that --seed was given, so LineProblem can refuse it without --vary even where
  // it is 0, the same as the default.
  o->seeded = true;
  return "";
}

std::string TakeTextFile(const char* value, Options* o) {
  // Only emptiness is refused here; "-" is taken as a name like any other and stands for standard
  // input.
  if (!*value) return "--text-file needs a file name, or - for standard input";
  o->textfile = value;
  return "";
}

std::string TakeTextProgram(const char* value, Options* o) {
  if (!*value) return "--text-program needs a command";
  o->textprogram = value;
  return "";
}

std::string TakeFont(const char* value, Options* o) {
  // Whether the font can be read is not looked at here; only an empty name is refused.
  if (!*value) return "--font takes a font file or the name of an installed hand, not an empty one";
  o->font = value;
  return "";
}

std::string TakeSprite(const char* value, Options* o) {
  // Only an empty name is refused; the file itself is not opened here.
  if (std::string why = NameProblem("--sprite", value); !why.empty()) return why;
  o->sprite = value;
  return "";
}

// Refused in one line: a colour is "#" and six or three hexadecimal digits, or a CSS name.
std::string ColourProblem(const char* option, const char* value, std::optional<Colour>* colour) {
  // ReadColour answers whether the text is a colour; the option's optional is set only then, so an
  // unset one leaves the default colour.
  Colour read;
  if (!ReadColour(value, &read))
    return std::string(option) + " takes a colour, #rrggbb, #rgb or a CSS colour name, not " +
           Quoted(value);
  *colour = read;
  return "";
}

std::string TakeInk(const char* value, Options* o) {
  // ink stays unset unless given, which is how ColoursProblem tells that --ink was given beside
  // --sprite.
  return ColourProblem("--ink", value, &o->ink);
}

// "transparent" is a colour only a recording can have.
std::string TakePaper(const char* value, Options* o) {
  // The flag is set on every --paper, so a later "--paper red" clears an earlier "--paper
  // transparent"; a refused colour also leaves it false.
  o->transparent = std::string(value) == kTransparent;
  if (o->transparent) return "";
  return ColourProblem("--paper", value, &o->paper);
}

std::string TakeOutput(const char* value, Options* o) {
  if (std::string why = NameProblem("--output", value); !why.empty()) return why;
  // Only these two endings are taken; the ending then decides whether BMP or PNG is written.
  if (!EndsWith(value, ".bmp") && !EndsWith(value, ".png"))
    return "--output takes a file name ending in .bmp or .png, not " + Quoted(value);
  o->output = value;
  return "";
}

// A folder is kept with the '/' that tells the screenshot it is one.
std::string TakeOutputDir(const char* value, Options* o) {
  if (!*value) return "--output-dir takes a folder, not an empty name";
  o->outputdir = value;
  // The '/' is added once: "pics" becomes "pics/" and "pics/" stays as it is.
  if (o->outputdir.back() != '/') o->outputdir += '/';
  return "";
}

std::string TakeRecord(const char* value, Options* o) {
  if (std::string why = NameProblem("--record", value); !why.empty()) return why;
  // KindOf judges the name alone; kNone, for any other ending, is refused, and nothing is written
  // yet.
  if (KindOf(value) == RecordKind::kNone)
    return "--record takes a file name ending in .gif, .webm, .mp4, .mkv or .svg, not " +
           Quoted(value);
  o->record = value;
  return "";
}

// Up to five digits, and nothing else: no sign, no space.
bool Digits(const std::string& text) {
  // Five digits at most keeps atoi within int, as 99999 is the largest value that can pass.
  return !text.empty() && text.size() <= 5 &&
         text.find_first_not_of("0123456789") == std::string::npos;
}

// WxH, two whole numbers and nothing else, even and within the sizes taken.
std::string TakeVideoSize(const char* value, Options* o) {
  const std::string text = value;
  // The first 'x' splits the value: "1920x1080" gives 1920 and 1080. A capital "X" is not found,
  // and "1x2x3" fails because its second part holds an 'x'.
  const std::size_t by = text.find('x');
  const bool read =
      by != std::string::npos && Digits(text.substr(0, by)) && Digits(text.substr(by + 1));
  // A value that is not read leaves w and h at 0, which then meets the range and evenness checks
  // below.
  const int w = read ? std::atoi(text.substr(0, by).c_str()) : 0;
  const int h = read ? std::atoi(text.substr(by + 1).c_str()) : 0;
  // Odd sizes are refused even within the range: "1921x1080" fails on w % 2.
  if (w < kLeastVideoW || w > kMostVideoW || h < kLeastVideoH || h > kMostVideoH || w % 2 || h % 2)
    return "--video-size takes WxH, even numbers from " + VideoSizes(" to ") + ", not " +
           Quoted(value);
  o->videow = w;
  o->videoh = h;
  return "";
}

std::string TakeAlign(const char* value, Options* o) {
  const std::string word = value;
  // Only exact lower-case words are matched; each match sets align and then aligned.
  if (word == "left") {
    o->align = Align::kLeft;
  } else if (word == "centre" || word == "center") {
    o->align = Align::kCentre;
  } else if (word == "right") {
    o->align = Align::kRight;
  } else {
    return "--align takes left, centre (or center) or right, not " + Quoted(value);
  }
  // aligned is set only on a matched word, and lets PageProblem refuse --align without --page.
  o->aligned = true;
  return "";
}

// Plain decimal seconds, as a pace is written, from 0 to the longest hold.
std::string TakeHold(const char* value, Options* o) {
  // Zero is allowed, as the lowest bound is 0; held is set only after the number passes, and lets
  // PageProblem refuse --hold without --record or --page.
  if (!ReadDecimal(value, 0, kLongestHold, &o->hold))
    return "--hold takes seconds, a number from 0 to " + Number(kLongestHold) + ", not " +
           Quoted(value);
  o->held = true;
  return "";
}

std::string TakeWindowId(const char* value, Options* o) {
  // The given text is kept before the id is read, so windowname holds it even when ReadWindowId
  // refuses it.
  o->windowname = value;
  if (ReadWindowId(value, &o->windowid)) return "";
  return "--window-id takes a window id, decimal or 0x hexadecimal, not " + Quoted(value);
}

}  // namespace

// Each entry gives the long name, a one-letter form or 0, the name of the value or null, the
// reader, the short help and the longer help. An entry's place sets its getopt id through IdOf,
// and a null reader makes the option end the run through Ending. The table's order is the order
// the help lists the options in.
const OptionSpec kOptionTable[] = {
    {"windowed", 0, nullptr, Raise<&Options::windowed>,
     "write in a {screen} window titled \"inkstrip\" instead of the full screen",
     "The pixels are the same; the display must still be at least {screen}."},
    {"fit", 0, nullptr, Raise<&Options::fit>,
     "fill the display at its own size, with no change of mode, on the monitor under the "
     "pointer: the {screen} strip is drawn at the display's own scale with its shape kept, "
     "across the display's whole width, the band of writing centred top to bottom and the "
     "paper all round (--fit --pace 30); with --windowed, a resizable window that the writing "
     "follows (--windowed --fit)",
     "Every pixel of the display is a pixel of drawing: the curves from the script's sixths "
     "of a pixel, the ball drawn afresh and a --sprite resampled at that scale, the strip "
     "moving as far, and --text as large. The words enter where they enter at {screen}, as far "
     "from the right edge, scaled, and leave at the display's left edge. A press saves what is "
     "seen, the whole display; in a window, the window's first {screen}, the default run's own "
     "screen, its picture scaled to the window with the paper beside it when the window is "
     "given another shape."},
    {"root", 0, nullptr, Raise<&Options::root>,
     "as a screensaver: write into the window in $XSCREENSAVER_WINDOW, or else the root window, "
     "drawn at its scale as --fit draws; no input is taken and nothing is saved (in "
     "~/.xscreensaver: \"inkstrip "
     "--root --pace 20\")",
     "Nothing is grabbed; the program ends by SIGTERM, or quietly with status 0 when the window "
     "is destroyed. -root is taken too."},
    {"window-id", 0, "ID", TakeWindowId,
     "the same into window ID, decimal or 0x hexadecimal, as a screensaver's preview gives it "
     "(--window-id 0x2a00007); -root and -window-id work too",
     nullptr},
    {"pace", 0, "N", TakePace,
     "write at most N curves a second, N from {pace-range} (for example 0.5 or 30); without it "
     "the writing runs as fast as the machine allows. The script is 44 curves a pass; with "
     "--text a curve joins two points of a letter's stroke, 10 to 40 to a letter, and a few "
     "more curves let the strip run on past a space: --pace 40 writes about two letters a "
     "second",
     "The stamps of each curve are spread over its share of the time, so the pen is seen moving "
     "along it. The pixels and the screenshot are those of an unpaced run; with --record it "
     "times the frames instead."},
    {"text", 0, "TEXT", TakeText,
     "write TEXT instead, in the Hershey script hand, on one line, pass after pass: UTF-8: "
     "printable ASCII, the letters of Latin-1 and Latin Extended-A with Ș ș Ț ț, and the "
     "quotes, dashes, … ¡ ¿ € £ ° people paste (--text 'Happy birthday, Ada') (--text 'Grüße "
     "aus Łódź')",
     "The pen writes near one spot while the finished words travel left. Anything else is "
     "refused, naming its code point, or its bytes when the text is not UTF-8. Each word is one "
     "line of the pen, the letters joined as a hand joins them; the pen lifts between words, "
     "and for the dots of i and j, the cross of t, the second stroke of x and the accents, "
     "which it makes once the word is written. Unless --sprite chooses the pen, it is a small "
     "pale disc in proportion to the size."},
    {"size", 0, "PX", TakeSize,
     "with --text: letters PX pixels tall, as the height of an x, a whole number from {sizes}; "
     "{default-size} by default, a line of a few words on the screen at once (--size 60)",
     "Capitals and the loops of tall letters rise about 2.3 times as high."},
    {"vary", 0, nullptr, TakeVary,
     "with --text: every letter a little different, as a person writes: its size, slant and "
     "baseline a few percent off the font's (--vary)",
     nullptr},
    {"seed", 0, "N", TakeSeed,
     "with --vary: vary as seed N does, {seeds}, the same every time, so that a recording can "
     "be made again (--vary --seed 7); 0 without it",
     nullptr},
    {"text-file", 0, "FILE", TakeTextFile,
     "write the words of FILE, UTF-8 text, its lines joined by spaces, as --text writes them "
     "(--text-file poem.txt); - reads standard input. A pipe or a terminal still open a second "
     "after the start is a live feed: each line is written once as it comes, and while nothing "
     "comes the pen rests and the strip moves on (tail -f chat.log | inkstrip --text-file -)",
     "LF or CRLF; the break after the last line adds nothing; a tab counts as a space. A "
     "regular file, or a pipe or terminal that ends within a second, is read whole, up to 64 "
     "KiB; a line that cannot be written is refused, naming the line. A line of a feed that "
     "cannot be written, or is longer than 4 KiB, is named on standard error and skipped. With "
     "--record, a feed is recorded until it ends, without the waits between its lines."},
    {"text-program", 0, "CMD", TakeTextProgram,
     "run CMD with /bin/sh before each pass and write what it prints, as --text would "
     "(--text-program fortune); its first 4 KiB, within 10 s",
     "Its standard input is /dev/null. A run that fails or prints nothing is said on standard "
     "error and the last words are written again; when the first run gives nothing the program "
     "ends with status 1. --text, --text-file and --text-program exclude one another."},
    {"sprite", 0, "FILE", TakeSprite,
     "stamp FILE, a BMP image, instead of {ball} (--sprite pen.bmp)",
     "It is checked as {ball} is, before the display opens."},
    {"ink", 0, "COLOUR", TakeInk,
     "draw the pen in COLOUR, #rrggbb, #rgb or a CSS colour name: the ball shaded as ever, its hue "
     "and "
     "lightness COLOUR's, or with --text the pen made for the size (--ink gold) (--ink "
     "'#c04000')",
     "A pen given by --sprite keeps its own colours, so the two are refused together."},
    {"paper", 0, "COLOUR", TakePaper,
     "write on paper of COLOUR instead of black, #rrggbb, #rgb or a CSS colour name, in every mode "
     "and every output (--paper ivory); with --record, transparent leaves the paper transparent "
     "(--paper transparent)",
     "The whole strip starts as the paper and each scroll brings in paper at the right, across "
     "the whole of a scaled screen, above and below its band of writing too. A transparent paper "
     "is drawn on black and only the ink "
     "is kept opaque, in a GIF, a WebM or a Matroska video; it is refused without --record, and "
     "with an MP4, which cannot keep it. A video's alpha is encoded once the pass is over, from "
     "its colour and its alpha planes kept meanwhile in files with no name beside FILE (about "
     "10 KB a frame at full size, 4 KB at half size), which go however the program ends."},
    {"output", 0, "FILE", TakeOutput,
     "save the screenshot as FILE instead of {dump}: a name ending in .bmp is written as BMP, "
     "one ending in .png as PNG (--output ~/writing.png)",
     "The pixels are the same. A directory that cannot take the file is refused before the "
     "display opens."},
    {"output-dir", 0, "DIR", TakeOutputDir,
     "save each screenshot as a new PNG in the folder DIR, named by the date and time, "
     "inkstrip-2026-12-13-20-32-05.png, and say its name on standard output (--output-dir "
     "~/Pictures); as the desktop menu's entry runs it, into the pictures folder",
     "A name that is taken gets -2, -3 and so on before its ending: the file is put in place only "
     "where no file is, so no file is ever overwritten. A folder that cannot take the file is "
     "refused before the display opens."},
    {"record", 0, "FILE", TakeRecord,
     "write one whole pass with no display at all, and end: FILE.gif as an animated GIF "
     "(--record pass.gif), FILE.webm as VP9 video in WebM, FILE.mp4 as H.264 in MP4, FILE.mkv as "
     "VP9 in Matroska, 30 frames a second of the pass's own time, the pen seen moving along its "
     "curves (--record pass.mp4), FILE.svg as a self-playing SVG of the pen's curves "
     "(--record pass.svg); it prints the frames (an SVG's curves) and the size. On a terminal it "
     "shows how far it is and the time left on standard error",
     "In a GIF the script gets a frame at the start of every curve, exactly the screen a press "
     "would save there, and the finished screen last; a text gets a frame every 140 stamps. "
     "When the pen has more than 255 colours they are quantized, and a sprite's are said to be "
     "(smooth ink's blended edges always are, and are not). A video's "
     "frames are timed on the same clock (ten of the script's curves a second, or --pace), each "
     "the screen as the pass has drawn it by then; the finished screen is held a second. Its "
     "colours are limited range with the chroma halved each way, BT.709 at 1280x720 and larger "
     "as players take HD, else BT.601, and tagged so; of the script at full "
     "size, every frame at a curve's start is at least 37 dB from the screen it shows. MP4 has its "
     "index at the front, so a "
     "browser plays it while it loads. Video is encoded by FFmpeg's libraries, loaded only then, "
     "on a thread of its own, and written as it goes. Every option that goes with a GIF goes "
     "with a video. An SVG draws each of the pen's curves as the cubic Bezier curve it is, in "
     "the ink and at the width of the pen, with round ends, on the paper; it plays itself with "
     "no script, in an <img> too, on the video's clock, holds the finished writing a second and "
     "starts again, the strip moving left as on the screen (the script's pass: 3 KB). --half "
     "shows it at half the size and --video-size sets its picture; a --sprite, a bitmap, is "
     "refused for it. Any other ending than .gif, .webm, .mp4, .mkv or .svg is refused. The "
     "progress line is rewritten at most four times a second and cleared at the end; a "
     "recording of a live feed says once that it waits for the feed to end; when standard "
     "error is not a terminal, none of this is written."},
    {"half", 0, nullptr, Raise<&Options::half>,
     "with --record: half the size each way, every pixel the average of four, in linear light",
     "The fours lie on the strip, not on the screen: they move with it, so that each pixel of "
     "ink keeps its place in the frame as the strip moves on, and a video follows it exactly."},
    {"video-size", 0, "WxH", TakeVideoSize,
     "with --record: W x H pixels, even numbers from {video-sizes}, the pass "
     "drawn at that size itself, filling it as --fit fills a display, a portrait size too "
     "(--record pass.webm --video-size 1920x1080) (--record phone.mp4 --video-size 1080x1920)",
     "Every pixel is a pixel of drawing, as with --fit: the curves, the ball, the strip's "
     "movement and --text k times as large, k being H / 768 where the size is wider than 4:3, "
     "else W / 1024; the band of writing, 768 k rows, is centred top to bottom, and the strip "
     "runs across the whole width, the paper (or transparency) everywhere off the ink. For a GIF "
     "and a video alike; --half halves the default size only, so the "
     "two are not given together."},
    {"page", 0, nullptr, Raise<&Options::page>,
     "write the words on a page that stays still, as a card is written: left to right, "
     "wrapped at spaces into lines within margins, line after line down the page, a new page "
     "when the next line does not fit (--page --text 'Happy birthday, Ada!'); without words, "
     "Hello world",
     "A line break in the words (in --text, a file, a program's output, each line of a feed) "
     "starts a new line and an empty line leaves one; a word longer than a line is broken "
     "between two letters. Each line sits as close under the one before as its own ink allows: "
     "its highest ink (capitals, ascenders, accents, the pen, and with --vary as far as a varied "
     "letter may reach) an eighth of --size below the lowest ink of the line before, so that no "
     "row of pixels holds ink of two lines; lines of small letters sit closer than lines with "
     "capitals and descenders, and an empty line takes the room of a line of small letters. The "
     "margins are a sixteenth of the screen's shorter side. A full page is "
     "held (--hold) and turned: the next page starts on fresh paper, and so does each pass. The "
     "pen lifts and travels between strokes, words and lines, a curve's time each."},
    {"align", 0, "WHERE", TakeAlign,
     "with --page: each line at the left, centre (or center) or right of the page (--align "
     "centre); left without it",
     nullptr},
    {"hold", 0, "SECONDS", TakeHold,
     "with --record or --page: a recording holds its finished frame SECONDS, 0 to 60, and a "
     "page that is full stays as long before it is turned (--hold 3); 1 without it",
     "With --page a recording ends on its last page, held as long as every page before it."},
    {"trim", 0, nullptr, Raise<&Options::trim>,
     "with --record and --page: the frame is just the writing and a margin, even each way, for "
     "a GIF or a sticker on a web page (--record card.gif --page --trim)",
     "Every page of the text is laid out first, and the frame covers the ink of all of them; "
     "a live feed, whose lines are not known beforehand, keeps the whole screen. Not with "
     "--video-size or --half, which size the frame otherwise."},
    {"font", 0, "FONT", TakeFont,
     "with the words: write in FONT, a single-line SVG font file (its glyphs' paths single "
     "strokes, as plotters draw) or a Hershey .jhf file, or an installed hand by name: the "
     "Hershey faces (scripts, the default; scriptc, cursive, futural, ...), Inkscape's SVG fonts "
     "(EMSAllure, HersheySans1, ...) and those in ~/.local/share/inkstrip/fonts (--font EMSAllure)",
     "A joined-up hand is written joined; a print hand lifts between letters. Accented letters "
     "the font lacks get our marks. A file that cannot be read as a font is refused in one line "
     "before the display opens (status 1)."},
    {"list-fonts", 0, nullptr, nullptr,
     "list the installed hands, one a line, with the scripts "
     "each writes, and end",
     nullptr},
    {"help", 'h', nullptr, nullptr, "show this text and end",
     "The usage, the options, the keys and the files, on standard output."},
    {"version", 'V', nullptr, nullptr, "show the name and version and end", nullptr},
};

// The count GetoptTable and SpecFor loop over, taken from the table so that an added entry is
// counted.
const std::size_t kOptionCount = std::size(kOptionTable);

namespace {

// The words come from one place only.
std::string SourcesProblem(const Options& o) {
  // Each non-empty source counts one: --text with --text-file makes 2 and is refused.
  const int sources = !o.text.empty() + !o.textfile.empty() + !o.textprogram.empty();
  if (sources > 1) return "--text, --text-file and --text-program each give the words: give one";
  return "";
}

std::string RecordProblem(const Options& o) {
  // The checks run in this order, so when several clash only the first is named.
  if (o.windowed) return "--record opens no display, so --windowed has no place beside it";
  if (!o.output.empty()) return "--record saves no screenshot, so --output has no place beside it";
  if (!o.outputdir.empty())
    return "--record saves no screenshot, so --output-dir has no place beside it";
  if (o.fit || o.root || o.windowid)
    return "--record opens no display, so --fit, --root and --window-id have no place beside it";
  // videow is nonzero only when --video-size was read, so it stands for the option being given.
  if (o.half && o.videow) return "--half and --video-size each size the recording; give one";
  return "";
}

std::string GivenWindowProblem(const Options& o) {
  // This runs only when IntoGivenWindow holds, so either --root or --window-id is present.
  if (o.root && o.windowid) return "--root and --window-id each name the window; give one";
  if (o.fit) return "--fit opens a screen of its own; --root and --window-id draw into another's";
  if (o.windowed)
    return "--windowed opens a window of its own; --root and --window-id draw into another's";
  if (!o.output.empty() || !o.outputdir.empty())
    return "--root and --window-id take no input and save no screenshot, so --output" +
           std::string(o.output.empty() ? "-dir" : "") + " has no place beside them";
  return "";
}

std::string ColoursProblem(const Options& o) {
  // Checked before the recording's kind, so a --sprite with --ink is named first.
  if (o.ink && !o.sprite.empty())
    return "--ink colours the program's own pen; a --sprite keeps its own colours";
  if (!o.sprite.empty() && KindOf(o.record) == RecordKind::kSvg)
    return "--sprite's pen is a bitmap, which an SVG cannot draw as a line: record " +
           Quoted(o.record) + " as .gif, .webm, .mp4 or .mkv instead";
  if (o.transparent && o.record.empty())
    return "--paper transparent is for a recording, as a screen cannot show through; it goes "
           "with --record";
  // record is known non-empty here, as the check above returned for an empty one; KindOf then
  // tells whether its format keeps alpha.
  if (o.transparent && !KeepsTransparency(KindOf(o.record)))
    return "--paper transparent needs a recording that keeps transparency: " + Quoted(o.record) +
           " cannot, as H.264 has no alpha; record to .webm (or .gif or .mkv) instead";
  return "";
}

// The page's options, and a line break, which only a page writes.
std::string PageProblem(const Options& o) {
  // Without --page the text goes to TextProblem with its line breaks, the check TakeText passed
  // over by turning them into spaces.
  if (!o.page && o.text.find('\n') != std::string::npos) return TextProblem(o.text);
  if (o.aligned && !o.page) return "--align goes with --page";
  if (o.held && !o.page && o.record.empty()) return "--hold goes with --record or --page";
  // --trim needs both a page and a recording, so either one missing refuses it.
  if (o.trim && (!o.page || o.record.empty())) return "--trim goes with --record and --page";
  if (o.trim && o.videow)
    return "--trim sizes the recording to the writing, as --video-size sizes it: give one";
  if (o.trim && o.half)
    return "--trim sizes the recording to the writing, as --half sizes it: give one";
  return "";
}

std::string LineProblem(const Options& o) {
  // The order of the checks decides which problem is named when several hold: the source of the
  // words, then where a screenshot goes, the page, the colours, the options of words, then the
  // recording or the window.
  if (const std::string why = SourcesProblem(o); !why.empty()) return why;
  if (!o.output.empty() && !o.outputdir.empty())
    return "--output and --output-dir each say where the screenshot goes; give one";
  if (const std::string why = PageProblem(o); !why.empty()) return why;
  if (const std::string why = ColoursProblem(o); !why.empty()) return why;
  // The same three sources SourcesProblem counts; any one of them makes words.
  const bool words = !o.text.empty() || !o.textfile.empty() || !o.textprogram.empty();
  if (!o.font.empty() && !words) return "--font goes with --text, --text-file or --text-program";
  if (o.sized && !words) return "--size goes with --text, --text-file or --text-program";
  if (o.style.vary && !words) return "--vary goes with --text, --text-file or --text-program";
  if (o.seeded && !o.style.vary) return "--seed goes with --vary";
  // With --record given, its own checks are the last: --half and --video-size go with it, and
  // RecordProblem already refuses --fit, --root and --window-id.
  if (!o.record.empty()) return RecordProblem(o);
  if (o.half) return "--half goes with --record";
  if (o.videow) return "--video-size goes with --record";
  // --root or --window-id is checked last, as the only mode left once no recording is asked for.
  if (IntoGivenWindow(o)) return GivenWindowProblem(o);
  return "";
}

// Screensavers start their programs with single-dash options; only those two words are taken
// so, and only where an option may stand: never as the value of another option, nor after "--".
std::vector<char*> DoubleDashed(int argc, char** argv) {
  // Static, so the pointers put in words stay valid after the return; getopt_long takes non-const
  // char pointers, hence arrays, not string literals.
  static char root[] = "--root";
  static char windowid[] = "--window-id";
  std::vector<char*> words(argv, argv + argc);
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    // After "--" every word is an argument, so "-root" there is left as it is.
    if (word == "--") break;
    if (word == "-root") words[i] = root;
    if (word == "-window-id") words[i] = windowid;
    const std::string dashed = words[i];
    // A word that names an option with a value has the next word stepped over, so in "--text
    // -root" the text "-root" is kept.
    for (const OptionSpec& spec : kOptionTable)
      if (spec.value && dashed == std::string("--") + spec.name) {
        ++i;
        break;
      }
  }
  // A null pointer after the last word, as argv has at argv[argc].
  words.push_back(nullptr);
  return words;
}

// getopt_long's id for the option at i in the table: a one-letter form stands for itself, the
// others for their place.
int IdOf(std::size_t i) {
  // With the table shown, --help gets 'h' and --version 'V'; every other option gets 256 plus its
  // place.
  return kOptionTable[i].letter ? kOptionTable[i].letter : kFirstLongId + static_cast<int>(i);
}

std::vector<option> GetoptTable() {
  std::vector<option> table;
  for (std::size_t i = 0; i < kOptionCount; ++i) {
    const OptionSpec& spec = kOptionTable[i];
    // A null flag pointer makes getopt_long return the id itself rather than store it.
    table.push_back({spec.name, spec.value ? required_argument : no_argument, nullptr, IdOf(i)});
  }
  // An all-zero entry ends the table, as getopt_long requires.
  table.push_back({nullptr, 0, nullptr, 0});
  return table;
}

std::string Letters() {
  // The leading ':' makes getopt report a missing value as ':' instead of '?'; with this table the
  // string is ":hV".
  std::string letters = ":";
  for (const OptionSpec& spec : kOptionTable)
    if (spec.letter) letters += spec.letter;
  return letters;
}

// What getopt_long turned down: an unknown short option shows in optopt; a long one, known or
// not, is the word it has just stepped past.
std::string GetoptProblem(char** argv) {
  // A printable optopt that is not one of the letters is an unknown short option: "-x" is named as
  // "-x".
  if (optopt > 0 && optopt < 128 && std::isprint(optopt) &&
      Letters().find(static_cast<char>(optopt)) == std::string::npos)
    return "unknown option " + Quoted(std::string("-") + static_cast<char>(optopt));
  // Otherwise the rejected word is the one getopt_long has just passed, at optind - 1.
  const std::string word = argv[optind - 1];
  const std::size_t equals = word.find('=');
  // glibc sets optopt to a known long option's id when it is given a value it does not take, so
  // "--help=3" reads as "--help takes no value"; an unknown "--colour=red" leaves optopt at 0 and
  // is named without its value.
  if (optopt != 0 && equals != std::string::npos) return word.substr(0, equals) + " takes no value";
  return "unknown option " + Quoted(word.substr(0, equals));
}

const OptionSpec* SpecFor(int id) {
  // A linear search; ids no entry has, such as '?', give null, which ReadCommandLine treats as
  // getopt's refusal.
  for (std::size_t i = 0; i < kOptionCount; ++i)
    if (IdOf(i) == id) return &kOptionTable[i];
  return nullptr;
}

// --help and --version end the reading at once, whatever else the line holds.
int Ending(const OptionSpec& spec) {
  // Only --help has the letter 'h'; --list-fonts, having none, is told by its name, and the
  // remaining option without a reader, --version, prints the version.
  if (spec.letter == 'h') {
    std::printf("%s\n%s", kUsage, HelpText().c_str());
  } else if (std::string(spec.name) == "list-fonts") {
    std::printf("%s", HandList().c_str());
  } else {
    std::printf("inkstrip %s\n", INKSTRIP_VERSION);
  }
  // The status is 0, or kWriteFailed when stdout could not be written.
  return Printed();
}

}  // namespace

// The pace bounds written by Number, joined by " to ", for the help and for TakePace's refusal.
std::string PaceRange() { return Number(kSlowestPace) + " to " + Number(kFastestPace); }

// The smallest size, the given separator and the largest, as in "WxH to WxH" when " to " is
// passed.
std::string VideoSizes(const char* between) {
  return std::to_string(kLeastVideoW) + "x" + std::to_string(kLeastVideoH) + between +
         std::to_string(kMostVideoW) + "x" + std::to_string(kMostVideoH);
}

bool IntoGivenWindow(const Options& options) { return options.root || options.windowid != 0; }

// Fit and drawing into another's window both draw the strip at the display's own scale.
bool Scaled(const Options& options) { return options.fit || IntoGivenWindow(options); }

int ReadCommandLine(int argc, char** argv_given, Options* options) {
  std::vector<char*> words = DoubleDashed(argc, argv_given);
  char** argv = words.data();
  const std::vector<option> table = GetoptTable();
  const std::string letters = Letters();
  // getopt_long prints nothing itself, so each message comes from BadLine in the program's own
  // words.
  opterr = 0;
  optind = 0;  // starts glibc's scan afresh, so the line can be read more than once
  int id;
  // getopt_long reads the doubled words, with DoubleDashed's "-root" and "-window-id" already
  // turned into long options.
  while ((id = getopt_long(argc, argv, letters.c_str(), table.data(), nullptr)) != -1) {
    // With the leading ':' in letters a missing value comes back as ':'; the word just passed is
    // the option, so "--pace" at the end of the line is named.
    if (id == ':') return BadLine(std::string(argv[optind - 1]) + " needs a value");
    const OptionSpec* spec = SpecFor(id);
    if (!spec) return BadLine(GetoptProblem(argv));
    // An option with no reader ends the reading here, whatever follows it; options before it have
    // already been read into options.
    if (!spec->read) return Ending(*spec);
    // The first refused value ends the reading, so later options are not checked.
    if (const std::string why = spec->read(optarg, options); !why.empty()) return BadLine(why);
  }
  // glibc moves words that are not options behind the options, so any left at optind are extra:
  // "inkstrip foo --windowed" names "foo".
  if (optind < argc) return BadLine("unexpected argument " + Quoted(argv[optind]));
  // Options that depend on one another are checked only after the whole line is read, so "--seed 7
  // --vary" passes as "--vary --seed 7" does.
  if (const std::string why = LineProblem(*options); !why.empty()) return BadLine(why);
  return kGoOn;
}
