// The command line: what it takes, the lines it refuses (status 2, a line naming the problem and
// the usage on stderr, nothing on stdout), and --help and --version.
#include "cmdline.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "helptext.h"
#include "say.h"
#include "stand.h"

namespace {

// Holds everything one reading of a command line leaves behind: the status ReadCommandLine
// returned, what it wrote to stdout and stderr, and the Options it filled. Each test can then
// check all four from a single call.
struct Outcome {
  int status;
  std::string out, err;
  Options options;
};

// Puts the program name in front as argv[0], as a shell would, so callers pass only the arguments.
// argv points into the strings of words, which is why words is taken by value and not resized once
// the pointers are taken. The array ends in a null pointer, as a real argv does.
Outcome Read(std::vector<std::string> words) {
  words.insert(words.begin(), "inkstrip");
  std::vector<char*> argv;
  // std::string::data() gives a writable char* since C++17. The insert above happens before this
  // loop, so no pointer taken here is moved afterwards.
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  Outcome o;
  // The stderr capture sits inside the stdout capture, so the one call has both streams caught and
  // kept apart in out and err.
  o.out = Captured(1, [&] {
    o.err = Captured(2, [&] {
      // argc counts the added name: {"--pace", "5"} becomes three words, so argc is 3.
      o.status = ReadCommandLine(static_cast<int>(words.size()), argv.data(), &o.options);
    });
  });
  return o;
}

// Every refusal must print this on the line right after its problem, and --help's output must
// begin with it. A change to the usage shows up in both tests.
constexpr const char* kUsage = "usage: inkstrip [--windowed] [--pace N] [--text TEXT]";

TEST(CommandLine, RefusedLinesNameTheProblemThenTheUsage) {
  // problem is only a fragment that the first line of stderr must contain, so a message may add
  // words around it. Entries that share a first word differ in the words after it.
  const struct {
    std::vector<std::string> words;
    const char* problem;
  } kRefused[] = {
      {{"--pace"}, "--pace needs a value"},
      {{"--pace", "0"}, "not '0'"},
      {{"--pace", "-5"}, "not '-5'"},
      {{"--pace", "abc"}, "not 'abc'"},
      {{"--pace", "1e999"}, "not '1e999'"},
      {{"--pace", "2x"}, "not '2x'"},
      {{"--pace", "0x10"}, "not '0x10'"},
      {{"--pace", "nan"}, "not 'nan'"},
      {{"--pace", " 5"}, "not ' 5'"},
      {{"--pace", ""}, "not ''"},
      {{"--pace=0.009"}, "not '0.009'"},
      {{"--pace", "10000.5"}, "not '10000.5'"},
      {{"--pace", "1.2.3"}, "not '1.2.3'"},
      {{"--pace", "5e"}, "not '5e'"},
      // strtod takes a sign, which the rule of plain decimal does not.
      {{"--pace", "+5"}, "not '+5'"},
      {{"--pace", "+.5"}, "not '+.5'"},
      {{"--pace=+1e2"}, "not '+1e2'"},
      {{"--text", ""}, "--text needs something to write"},
      {{"--text", "a\tb"}, "cannot write U+0009 (a tab)"},
      {{"--text", "a\x07"}, "cannot write the control character U+0007"},
      {{"--text", "\xFF"}, "cannot write the byte 0xFF, which is not UTF-8"},
      {{"--text", "   "}, "--text has only spaces"},
      {{"--text"}, "--text needs a value"},
      {{"--output", "shot.jpg"}, "ending in .bmp or .png, not 'shot.jpg'"},
      {{"--output", "dir/.png"}, "not 'dir/.png'"},
      {{"--record", "pass.png"}, "ending in .gif, .webm, .mp4, .mkv or .svg, not 'pass.png'"},
      {{"--record", "pass.webm.avi"},
       "ending in .gif, .webm, .mp4, .mkv or .svg, not 'pass.webm.avi'"},
      {{"--record", ".webm"}, "not '.webm'"},
      {{"--output", "a\nb.jpg"}, "not 'a\\nb.jpg'"},
      {{"--sprite", ""}, "--sprite takes a file name, not an empty one"},
      {{"--output", ""}, "--output takes a file name, not an empty one"},
      {{"--record", ""}, "--record takes a file name, not an empty one"},
      {{"--half"}, "--half goes with --record"},
      {{"--record", "a.gif", "--windowed"}, "--windowed has no place"},
      {{"--record", "a.gif", "--output", "b.png"}, "--output has no place"},
      {{"--fast"}, "unknown option '--fast'"},
      {{"-x"}, "unknown option '-x'"},
      {{"--windowed=yes"}, "--windowed takes no value"},
      {{"stray"}, "unexpected argument 'stray'"},
      {{"--windowed", "--pace", "5", "extra"}, "unexpected argument 'extra'"},
      {{"--text-file", ""}, "--text-file needs a file name"},
      {{"--text-program", ""}, "--text-program needs a command"},
      {{"--text", "a", "--text-file", "-"}, "give one"},
      {{"--text-program", "fortune", "--text-file", "f"}, "give one"},
      {{"--text", "a", "--text-program", "fortune"}, "give one"},
      {{"--window-id", "0"}, "not '0'"},
      {{"--window-id", "0x"}, "not '0x'"},
      {{"--window-id", "-5"}, "not '-5'"},
      {{"--window-id", "+5"}, "not '+5'"},
      {{"--window-id", " 5"}, "not ' 5'"},
      {{"--window-id", "5 "}, "not '5 '"},
      {{"--window-id", "0x1g"}, "not '0x1g'"},
      {{"--window-id", "12ab"}, "not '12ab'"},
      {{"--window-id", "4294967296"}, "not '4294967296'"},
      {{"--window-id", "0x100000000"}, "not '0x100000000'"},
      {{"--window-id", "99999999999999999999999"}, "not '99999999999999999999999'"},
      {{"--window-id", "0x\n1"}, "not '0x\\n1'"},
      {{"-window-id"}, "--window-id needs a value"},
      {{"--root", "--window-id", "7"}, "give one"},
      {{"-root", "--fit"}, "--fit opens a screen of its own"},
      {{"--window-id", "7", "--windowed"}, "--windowed opens a window of its own"},
      {{"--root", "--output", "a.png"}, "--output has no place"},
      {{"--record", "a.gif", "--fit"}, "--fit, --root and --window-id have no place"},
      {{"--record", "a.gif", "-root"}, "--fit, --root and --window-id have no place"},
      {{"--record", "a.gif", "--video-size", "62x48"}, "even numbers from 64x48 to 3840x2160"},
      {{"--record", "a.gif", "--video-size", "64x46"}, "not '64x46'"},
      {{"--record", "a.gif", "--video-size", "3842x2160"}, "not '3842x2160'"},
      {{"--record", "a.gif", "--video-size", "3840x2162"}, "not '3840x2162'"},
      {{"--record", "a.gif", "--video-size", "641x480"}, "not '641x480'"},
      {{"--record", "a.gif", "--video-size", "640x481"}, "not '640x481'"},
      {{"--record", "a.gif", "--video-size", "640X480"}, "not '640X480'"},
      {{"--record", "a.gif", "--video-size", "640x480x2"}, "not '640x480x2'"},
      {{"--record", "a.gif", "--video-size", "+640x480"}, "not '+640x480'"},
      {{"--record", "a.gif", "--video-size", "640x 480"}, "not '640x 480'"},
      {{"--record", "a.gif", "--video-size", "x480"}, "not 'x480'"},
      {{"--record", "a.gif", "--video-size", "0000000640x480"}, "not '0000000640x480'"},
      {{"--record", "a.gif", "--video-size", "640x480", "--half"}, "each size the recording"},
      {{"--video-size", "640x480"}, "--video-size goes with --record"},
      {{"--output-dir", ""}, "--output-dir takes a folder, not an empty name"},
      {{"--output-dir", "d", "--output", "a.png"}, "--output and --output-dir each say where"},
      {{"--output-dir", "d", "--record", "a.gif"}, "so --output-dir has no place beside it"},
      {{"--output-dir", "d", "--root"}, "so --output-dir has no place beside them"},
      {{"--page", "--align", "middle"},
       "--align takes left, centre (or center) or right, not 'middle'"},
      {{"--align", "left"}, "--align goes with --page"},
      {{"--record", "a.gif", "--hold", "60.5"},
       "--hold takes seconds, a number from 0 to 60, not '60.5'"},
      {{"--record", "a.gif", "--hold", "-1"}, "not '-1'"},
      {{"--record", "a.gif", "--hold", "1s"}, "not '1s'"},
      {{"--record", "a.gif", "--hold", "."}, "not '.'"},
      {{"--record", "a.gif", "--hold", ""}, "not ''"},
      {{"--hold", "2"}, "--hold goes with --record or --page"},
      {{"--page", "--trim"}, "--trim goes with --record and --page"},
      {{"--record", "a.gif", "--trim"}, "--trim goes with --record and --page"},
      {{"--record", "a.gif", "--page", "--trim", "--video-size", "640x480"}, "--video-size"},
      {{"--record", "a.gif", "--page", "--trim", "--half"}, "--half"},
      {{"--text", "a\nb"}, "cannot write U+000A (a line break)"},
      {{"-fit"}, "unknown option '-f'"},
      {{"--", "-root"}, "unexpected argument '-root'"},
  };
  for (const auto& line : kRefused) {
    const Outcome o = Read(line.words);
    // Names the first one or two words, such as "--pace 0", so a failing entry can be told from
    // the others that begin the same way.
    SCOPED_TRACE(line.words.front() + (line.words.size() > 1 ? " " + line.words[1] : ""));
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.out, "");
    // rfind from position 0 only tests a prefix: it gives 0 when err starts with "inkstrip: " and
    // npos otherwise. Being an ASSERT, a miss ends the whole test before the line checks below run
    // on unexpected text.
    ASSERT_EQ(o.err.rfind("inkstrip: ", 0), 0u) << o.err;
    // The problem must be on the first line. The usage must start right after that line's newline,
    // not just somewhere later.
    const std::size_t first = o.err.find('\n');
    EXPECT_NE(o.err.substr(0, first).find(line.problem), std::string::npos) << o.err;
    EXPECT_EQ(o.err.find(kUsage, first + 1), first + 1);
  }
}

// A folder for the screenshots is marked as one.
TEST(CommandLine, TakesAnOutputFolder) {
  // The folder comes back with a slash added: "pics" is stored as "pics/".
  const Outcome o = Read({"--fit", "--output-dir", "pics"});
  EXPECT_EQ(o.status, kGoOn);
  EXPECT_EQ(o.options.outputdir, "pics/");
}

TEST(CommandLine, TakesARecordingsSizeFromTheLeastToTheMost) {
  // Gives both ends of the range, 64x48 and 3840x2160, and a size between them. The refused table
  // holds the sizes just past each end, the odd sizes and the malformed forms.
  for (const auto& [given, w, h] :
       {std::tuple{"64x48", 64, 48}, std::tuple{"3840x2160", 3840, 2160},
        std::tuple{"1920x1080", 1920, 1080}}) {
    const Outcome o = Read({"--record", "a.webm", "--video-size", given});
    EXPECT_EQ(o.status, kGoOn) << given << ": " << o.err;
    EXPECT_EQ(o.options.videow, w) << given;
    EXPECT_EQ(o.options.videoh, h) << given;
  }
}

TEST(CommandLine, TakesTheWindowAndThePaceInAnyForm) {
  // With no arguments, windowed is off and pace is 0. The pace tests show that PaceInterval maps a
  // pace of 0 to a zero interval.
  Outcome o = Read({});
  EXPECT_EQ(o.status, kGoOn);
  EXPECT_FALSE(o.options.windowed);
  EXPECT_EQ(o.options.pace, 0);

  o = Read({"--pace", "0.5", "--windowed"});
  EXPECT_EQ(o.status, kGoOn);
  EXPECT_TRUE(o.options.windowed);
  EXPECT_EQ(o.options.pace, 0.5);
  // An accepted line writes nothing on either stream.
  EXPECT_EQ(o.out + o.err, "");

  // 0.01 and 10000 are taken while 0.009 and 10000.5 are refused above, so both ends are
  // inclusive. Exponents and a leading or trailing dot are allowed, and each value must equal what
  // std::stod makes of the same text.
  for (const char* edge : {"0.01", "10000", "1e2", ".5", "7."}) {
    o = Read({std::string("--pace=") + edge});
    EXPECT_EQ(o.status, kGoOn) << edge << o.err;
    EXPECT_EQ(o.options.pace, std::stod(edge));
  }

  // Leading spaces and punctuation in --text are kept as given. The extension check on --output
  // ignores case: "Shot.PNG" passes and is stored unchanged.
  o = Read({"--text", " ~Hi, Ada! (1)", "--sprite", "pen.bmp", "--output", "Shot.PNG"});
  EXPECT_EQ(o.status, kGoOn) << o.err;
  EXPECT_EQ(o.options.text, " ~Hi, Ada! (1)");
  EXPECT_EQ(o.options.sprite, "pen.bmp");
  EXPECT_EQ(o.options.output, "Shot.PNG");
  // What the hand has no glyph for is left out when written, not refused.
  o = Read({"--text", "caf\xE4\xB8\xAD Party \xF0\x9F\x8E\x89"});
  EXPECT_EQ(o.status, kGoOn) << o.err;
  // --half is taken here because --record is on the line; on its own it is refused. The
  // recording's name keeps its case.
  o = Read({"--record", "pass.GIF", "--half", "--pace", "5"});
  EXPECT_EQ(o.status, kGoOn) << o.err;
  EXPECT_EQ(o.options.record, "pass.GIF");
  EXPECT_TRUE(o.options.half);
  // --vary and --seed are taken because --text is given. A mixed-case .WebM ending passes the
  // extension check like .GIF.
  o = Read({"--record", "pass.WebM", "--half", "--text", "Ada", "--vary", "--seed", "7"});
  EXPECT_EQ(o.status, kGoOn) << o.err;
  EXPECT_EQ(o.options.record, "pass.WebM");
  // A single dash is stored as it is for --text-file, and --record beside it is allowed.
  o = Read({"--text-file", "-", "--record", "a.gif"});
  EXPECT_EQ(o.status, kGoOn) << o.err;
  EXPECT_EQ(o.options.textfile, "-");
  // In the = form everything after the equals sign is one value, spaces included, so the whole
  // quoted command is stored.
  o = Read({"--text-program=fortune -s"});
  EXPECT_EQ(o.status, kGoOn) << o.err;
  EXPECT_EQ(o.options.textprogram, "fortune -s");
}

// The page's alignment in either spelling and its hold from 0 to 60 seconds; a line break in
// --text is taken for a page.
TEST(CommandLine, TakesThePagesAlignmentAndHold) {
  // Rows without --align expect kLeft and rows without --hold expect 1.0, which makes these the
  // defaults. The last row shows a line break in --text being taken once --page is given, though
  // the first table refuses it without --page.
  for (const auto& [words, align, hold] :
       {std::tuple{std::vector<std::string>{"--page", "--align", "center"}, Align::kCentre, 1.0},
        {{"--page", "--align", "centre", "--hold", "0"}, Align::kCentre, 0.0},
        {{"--page", "--align", "right", "--hold", "60"}, Align::kRight, 60.0},
        {{"--record", "a.mp4", "--hold", "2.5"}, Align::kLeft, 2.5},
        {{"--record", "a.gif", "--page", "--trim", "--text", "a\nb"}, Align::kLeft, 1.0}}) {
    const Outcome o = Read(words);
    EXPECT_EQ(o.status, kGoOn) << o.err;
    EXPECT_EQ(o.options.align, align);
    EXPECT_EQ(o.options.hold, hold);
  }
}

// A colour is # and six hexadecimal digits, or a CSS name in any case, first and last of the
// table included; the ink colours only the program's own pen, and transparent paper is only for
// a recording.
TEST(CommandLine, TheColoursAreHexOrCssNamesAndGoWhereTheyShow) {
  // Only the first line of stderr is checked here; the first table already checks where the usage
  // goes.
  const struct {
    std::vector<std::string> words;
    const char* problem;
  } kRefused[] = {
      {{"--ink", "#c0400"},
       "--ink takes a colour, #rrggbb, #rgb or a CSS colour name, not '#c0400'"},
      {{"--ink", "#c04000f"}, "not '#c04000f'"},
      {{"--paper", "#g04000"}, "--paper takes a colour, #rrggbb, #rgb or a CSS colour name, not"},
      {{"--paper", "c04000"}, "not 'c04000'"},
      {{"--ink", "#ffff"}, "not '#ffff'"},
      {{"--ink", "blu"}, "not 'blu'"},
      {{"--ink", "reds"}, "not 'reds'"},
      {{"--ink", " red"}, "not ' red'"},
      {{"--ink", "zzz"}, "not 'zzz'"},
      {{"--ink", ""}, "not ''"},
      {{"--ink", "transparent"}, "not 'transparent'"},
      {{"--ink", "red", "--sprite", "pen.bmp"}, "--ink colours the program's own pen"},
      {{"--paper", "transparent"}, "--paper transparent is for a recording"},
      {{"--paper", "transparent", "--fit"}, "it goes with --record"},
      {{"--paper", "transparent", "--record", "a.mp4"},
       "'a.mp4' cannot, as H.264 has no alpha; record to .webm"},
      {{"--record", "a.svg", "--sprite", "pen.bmp"},
       "--sprite's pen is a bitmap, which an SVG cannot draw as a line: record 'a.svg' as .gif"},
  };
  for (const auto& line : kRefused) {
    const Outcome o = Read(line.words);
    EXPECT_EQ(o.status, 2) << line.problem;
    // Cutting at the first newline keeps a fragment from matching in the usage or help text that
    // follows.
    EXPECT_NE(o.err.substr(0, o.err.find('\n')).find(line.problem), std::string::npos) << o.err;
  }
  const struct {
    const char* name;
    Colour colour;
  } kTaken[] = {{"#C04000", {192, 64, 0}},         {"#0a0B0c", {10, 11, 12}},
                {"RebeccaPurple", {102, 51, 153}}, {"aliceblue", {240, 248, 255}},
                {"YELLOWGREEN", {154, 205, 50}},   {"grey", {128, 128, 128}},
                {"gray", {128, 128, 128}},         {"black", {0, 0, 0}}};
  for (const auto& taken : kTaken) {
    // Giving the same colour as ink and paper checks both options in one reading. There is no
    // --sprite on the line, so --ink is allowed.
    const Outcome o = Read({"--ink", taken.name, "--paper", taken.name});
    EXPECT_EQ(o.status, kGoOn) << o.err;
    EXPECT_TRUE(o.options.ink == taken.colour) << taken.name;
    EXPECT_TRUE(o.options.paper == taken.colour) << taken.name;
  }
  Outcome o = Read({});
  // Colour converts to bool. With no colour options given, neither ink nor paper is set and
  // transparent is off.
  EXPECT_FALSE(o.options.ink || o.options.paper || o.options.transparent);
  // Transparent paper with a .gif recording and a sprite is taken. It sets transparent and leaves
  // paper unset instead of storing a colour.
  o = Read({"--paper", "transparent", "--record", "a.gif", "--sprite", "pen.bmp"});
  EXPECT_EQ(o.status, kGoOn) << o.err;
  EXPECT_TRUE(o.options.transparent);
  EXPECT_FALSE(o.options.paper);
}

// The size is the height of an x in whole pixels within its range, and the variation and its
// seed go only where they change something.
TEST(CommandLine, TheHandsSizeAndVariationKeepToTheirRanges) {
  const struct {
    std::vector<std::string> words;
    const char* problem;
  } kRefused[] = {
      {{"--text", "a", "--size", "23"}, "from 24 to 126, not '23'"},
      {{"--text", "a", "--size", "127"}, "not '127'"},
      {{"--text", "a", "--size", "4294967320"}, "not '4294967320'"},
      {{"--text", "a", "--size", "-30"}, "not '-30'"},
      {{"--text", "a", "--size", "30.5"}, "not '30.5'"},
      {{"--text", "a", "--size="}, "not ''"},
      {{"--size", "40"}, "--size goes with --text"},
      {{"--vary"}, "--vary goes with --text"},
      {{"--text", "a", "--seed", "7"}, "--seed goes with --vary"},
      {{"--text", "a", "--vary", "--seed", "4294967296"}, "from 0 to 4294967295, not"},
      {{"--text", "a", "--vary", "--seed", "-1"}, "not '-1'"},
  };
  for (const auto& line : kRefused) {
    const Outcome o = Read(line.words);
    // The status is checked on its own first, so a line that was wrongly accepted shows up even
    // when stderr is empty.
    EXPECT_EQ(o.status, 2) << line.problem;
    EXPECT_NE(o.err.substr(0, o.err.find('\n')).find(line.problem), std::string::npos) << o.err;
  }
  // 24 is the low end of --size and is taken; vary stays off unless it is asked for.
  Outcome o = Read({"--text", "a", "--size", "24"});
  EXPECT_EQ(o.status, kGoOn) << o.err;
  EXPECT_EQ(o.options.style.size, 24);
  EXPECT_FALSE(o.options.style.vary);
  // Order does not matter: --size, --vary and --seed before --text still count as going with it.
  // The seed's top, 2^32-1 = 4294967295, is taken and kept unsigned.
  o = Read({"--size=126", "--vary", "--seed", "4294967295", "--text", "a"});
  EXPECT_EQ(o.status, kGoOn) << o.err;
  EXPECT_EQ(o.options.style.size, 126);
  EXPECT_TRUE(o.options.style.vary);
  EXPECT_EQ(o.options.style.seed, 4294967295u);
  // Without --size, the style takes kDefaultSize.
  EXPECT_EQ(Read({"--text", "a"}).options.style.size, kDefaultSize);
}

// Screensavers give the window in decimal or 0x hexadecimal, in single-dash options; the edges
// of the 32 bits of an X id are taken.
TEST(CommandLine, TakesTheScreensaverFormsOfTheWindow) {
  const struct {
    std::vector<std::string> words;
    unsigned long id;
  } kGiven[] = {
      {{"--window-id", "1"}, 1},
      {{"--window-id", "0x2a00007"}, 0x2a00007},
      {{"--window-id", "0X2A00007"}, 0x2a00007},
      {{"--window-id=4294967295"}, 0xFFFFFFFFul},
      {{"-window-id", "0xffffffff"}, 0xFFFFFFFFul},
      {{"--window-id", "010"}, 10},
      {{"--pace", "5", "-window-id", "77"}, 77},
  };
  // Each entry is traced by its last word, which is the id as written or the whole = form.
  for (const auto& line : kGiven) {
    const Outcome o = Read(line.words);
    SCOPED_TRACE(line.words.back());
    EXPECT_EQ(o.status, kGoOn) << o.err;
    // "010" gives 10, so a leading zero means decimal, not octal as strtoul with base 0 would read
    // it. Only 0x or 0X switches to hexadecimal.
    EXPECT_EQ(o.options.windowid, line.id);
    // Giving a window id never turns root on.
    EXPECT_FALSE(o.options.root);
  }
  Outcome o = Read({"-root", "--pace", "20"});
  EXPECT_EQ(o.status, kGoOn) << o.err;
  EXPECT_TRUE(o.options.root);
  EXPECT_EQ(o.options.pace, 20);
  // The word after --text is its value even when it looks like an option: "-root" becomes the text
  // and root stays off.
  o = Read({"--text", "-root"});
  EXPECT_EQ(o.status, kGoOn) << o.err;
  EXPECT_EQ(o.options.text, "-root");
  EXPECT_FALSE(o.options.root);
  // --windowed and --fit are taken together, though the refused table turns down --fit beside
  // --root and --windowed beside --window-id.
  o = Read({"--windowed", "--fit"});
  EXPECT_EQ(o.status, kGoOn) << o.err;
  EXPECT_TRUE(o.options.fit && o.options.windowed);
}

TEST(CommandLine, HelpAndVersionPrintOnStdoutAndEnd) {
  Outcome o = Read({"--help"});
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.err, "");
  // The help must begin with the usage line and must name each phrase in the list below.
  EXPECT_EQ(o.out.rfind(kUsage, 0), 0u);
  for (const char* told :
       {"--windowed",       "--pace N",           "--text TEXT",    "--sprite FILE",
        "--output FILE",    "--record FILE",      "FILE.gif",       "FILE.mp4",
        "--half",           "--version",          "Escape",         "mouse button",
        "ball4.bmp",        "dump.bmp",           "share/inkstrip", "hershey-fonts-data",
        "Exit status",      "--size PX",          "--vary",         "--seed N",
        "--text-file FILE", "--text-program CMD", "live feed",      "--fit",
        "--root",           "--window-id ID",     "-window-id",     "XSCREENSAVER_WINDOW"})
    EXPECT_NE(o.out.find(told), std::string::npos) << told;
  // -h ends the reading with status 0 even though --pace abc on its own line would be refused with
  // 2.
  EXPECT_EQ(Read({"--windowed", "-h", "--pace", "abc"}).status, 0);

  o = Read({"--version"});
  EXPECT_EQ(o.status, 0);
  // --version prints the name and INKSTRIP_VERSION on one line, and -V gives exactly the same
  // output.
  EXPECT_EQ(o.out, std::string("inkstrip ") + INKSTRIP_VERSION + "\n");
  EXPECT_EQ(Read({"-V"}).out, o.out);
}

// As coreutils' close_stdout: output lost on a full disk makes the status 1 at exit, even after
// work that went well, with one line on stderr, and only one when it was said already.
TEST(CommandLine, StdoutThatCannotBeWrittenIsAFailureSaidOnce) {
  // Runs two cases: a plain printf followed by exit(0), and a real --version reading whose status
  // is passed to exit.
  for (bool version : {false, true}) {
    int pipefd[2];
    ASSERT_EQ(pipe(pipefd), 0);
    // Each case runs in a child, so the redirected streams and the exit status stay apart from the
    // test process.
    const pid_t pid = fork();
    if (pid == 0) {
      // The check is set up before anything is written or redirected, so it is in place when the
      // child exits.
      CheckStdoutAtExit();
      // /dev/full can be opened, but every write to it fails with ENOSPC, so the buffered stdout
      // output is lost when it is flushed.
      dup2(open("/dev/full", O_WRONLY), STDOUT_FILENO);
      // stderr goes to the pipe so the parent can read the line that was said.
      dup2(pipefd[1], STDERR_FILENO);
      if (!version) {
        std::printf("inkstrip: recorded 'pass.gif'\n");
        // exit(0) flushes stdout here. The expectation below needs the status to come out as 1 all
        // the same.
        std::exit(0);
      }
      char* argv[] = {const_cast<char*>("inkstrip"), const_cast<char*>("--version"), nullptr};
      Options o;
      // The 0 from ReadCommandLine for --version goes to exit and, as in the first case, must
      // become 1.
      std::exit(ReadCommandLine(2, argv, &o));
    }
    // The parent closes its write end so that, once the child is gone, the read below sees end of
    // file instead of waiting.
    close(pipefd[1]);
    int status = 0;
    waitpid(pid, &status, 0);
    // The buffer is zeroed and the read leaves one byte spare, so said stays a terminated string
    // for EXPECT_STREQ.
    char said[256] = {};
    ASSERT_GE(read(pipefd[0], said, sizeof said - 1), 0);
    close(pipefd[0]);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << version << ": " << status;
    // The whole of stderr must be this one line, so a second report of the same failure would fail
    // the comparison.
    EXPECT_STREQ(said, "inkstrip: write error: No space left on device\n") << version;
  }
}

// XScreenSaver's settings put the speed slider's --pace after the command's own --pace 20.
TEST(CommandLine, TheLastPaceGivenCounts) {
  // A repeated --pace replaces the earlier value instead of being refused.
  const Outcome o = Read({"-root", "--pace", "20", "--pace", "5"});
  EXPECT_EQ(o.status, kGoOn) << o.err;
  EXPECT_EQ(o.options.pace, 5);
}

}  // namespace

// The command line and --help are made from the one table: every option in it can be given and
// is told of, all of its words kept and no line of the help wider than the usage (options.sh
// holds the README and the manual page to the help).
TEST(CommandLine, EveryOptionOfTheTableIsTakenAndToldOfInTheHelp) {
  const std::string help = Read({"--help"}).out;
  std::string folded;
  // Newlines become spaces, so text the help wraps across lines can still be found in one search.
  for (char c : help) folded += c == '\n' ? ' ' : c;
  for (std::size_t i = 0; i < kOptionCount; ++i) {
    const OptionSpec& spec = kOptionTable[i];
    const std::string dashed = std::string("--") + spec.name;
    std::vector<std::string> words = {dashed};
    // Options that take a value get "x" as one. That value may itself be refused, which is why
    // only "unknown option" is looked for.
    if (spec.value) words.push_back("x");
    EXPECT_EQ(Read(words).err.find("unknown option"), std::string::npos) << dashed;
    EXPECT_NE(
        help.find("\n  " + (spec.letter ? std::string("-") + spec.letter + ", " : "") + dashed),
        std::string::npos)
        << dashed;
    // This checks that the last word of each filled help text appears in the folded help, so
    // wrapping lost nothing at the end. With no space, rfind gives npos, npos+1 wraps to 0, and
    // the whole text is searched for.
    std::string last = Filled(spec.help);
    last = last.substr(last.rfind(' ') + 1);
    EXPECT_NE(folded.find(last), std::string::npos) << dashed << ": " << last;
  }
  std::istringstream lines(help);
  for (std::string line; std::getline(lines, line);) {
    std::size_t columns = 0;
    // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted, so each character
    // counts as one column, multibyte or not. Every line must stay within 96 columns.
    for (char c : line) columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    EXPECT_LE(columns, 96u) << line;
  }
}
