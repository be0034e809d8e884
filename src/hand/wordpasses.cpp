// The passes that write the user's own words: a text pass after pass, a program's words asked
// for again before each pass, or a live feed written line by line as it comes.
#include "wordpasses.h"

#include "letters.h"
#include "main3.h"
#include "say.h"
#include "stopping.h"
#include "stroke.h"
#include "textsource.h"

namespace {

// A resting pen moves the strip this many stamps at a time, looking for news between steps.
constexpr int kRestStamps = 4;

// Names each character of text that the hand leaves out, once a run however often it comes; a
// page's line breaks are its lines.
void SayLeftOut(WordsRun* run, const std::string& text) {
  for (char32_t c : Characters(text))
    if (c != kLineBreak && !HasGlyph(c, *run->font) && run->named.insert(c).second)
      Say("left out " + CharacterName(c), "the hand has no glyph for it");
}

// A feed's line, written once: on the strip, or on down the page under way, where a blank line
// leaves an empty line as it would in a file.
void WriteLine(WordsRun* run, const std::string& line) {
  SayLeftOut(run, line);
  if (run->page && Blank(line)) {
    TakeLine(&run->sheet, "");
    WritePage(&run->sheet, true);
  } else if (!Inked(line, *run->font)) {
    Say("skipped " + Quoted(line), "the font has no strokes for any of its characters");
  } else if (run->page) {
    TakeLine(&run->sheet, line);
    WritePage(&run->sheet, true);
  } else {
    WriteLineOnce(&run->hand, line, *run->font, ball->w, ball->h, run->style);
  }
}

// Waiting for news, the pen rests: the strip moves on, or on a page the pen is lifted, so that
// presses are taken.
void Rest(WordsRun* run) {
  if (run->page) {
    PenUp();
  } else {
    RestAWhile(run->hand, kRestStamps);
  }
}

// On the screen a feed is followed step by step, each step a line written or a short rest.
void FeedPass(WordsRun* run) {
  std::string line;
  if (NextFeedLine(&run->feed, kWaitStep, &line) == FeedNews::kLine) {
    WriteLine(run, line);
  } else {
    Rest(run);
  }
}

// A recording of a feed holds its lines until it ends; the time spent waiting for them is not
// recorded, as a recording is timed by its stamps, not by the clock.
void RecordFeedPass(WordsRun* run) {
  std::string line;
  FeedNews news;
  while (!escape && (news = NextFeedLine(&run->feed, kWaitStep, &line)) != FeedNews::kEnded &&
         !stopsignal)
    if (news == FeedNews::kLine) WriteLine(run, line);
}

// The program ran once before the start; it runs again before every later pass, the pen resting
// while it does, and a press or Escape stops the wait. Whether it gave new words to write: a run
// that gives none has said why, and the last words are written again.
bool AskAgain(WordsRun* run, std::string* given) {
  if (run->firstpass || run->program.command.empty()) return false;
  const auto wait = [run] {
    Rest(run);
    return !escape;
  };
  if (!RunTextProgram(&run->program, given, wait)) return false;
  SayLeftOut(run, *given);
  return Inked(*given, *run->font);
}

// After a stop the pass still runs, without drawing, for its first curve is where the stop is
// taken.
void ProgramPass(WordsRun* run) {
  std::string given;
  if (AskAgain(run, &given))
    run->hand = NewLettering(given, *run->font, ball->w, ball->h, run->style);
  run->firstpass = false;
  WriteTextPass(&run->hand);
}

// Each pass of a text on the page begins on a fresh page: the program's words asked for again,
// and every letter varied afresh, but for the first, which was taken at the start.
void TextPage(WordsRun* run) {
  if (!run->firstpass) {
    std::string given;
    if (AskAgain(run, &given)) run->text = given;
    TakeText(&run->sheet, run->text);
  }
  run->firstpass = false;
  WritePage(&run->sheet, false);
}

std::function<void()> PagePass(WordsRun* run) {
  run->sheet = NewSheet(*run->font, ball->w, ball->h, run->style, run->align, run->hold);
  run->feed.blanks = true;
  if (FeedOpen(run->feed)) {
    if (run->recording) return [run] { OnStillPaper([run] { RecordFeedPass(run); }); };
    return [run] { OnStillPaper([run] { FeedPass(run); }); };
  }
  TakeText(&run->sheet, run->text);
  return [run] { OnStillPaper([run] { TextPage(run); }); };
}

}  // namespace

std::function<void()> WordsPass(WordsRun* run) {
  run->firstpass = true;
  SayLeftOut(run, run->text);
  if (run->page) return PagePass(run);
  if (FeedOpen(run->feed)) {
    if (run->recording) return [run] { RecordFeedPass(run); };
    return [run] { FeedPass(run); };
  }
  run->hand = NewLettering(run->text, *run->font, ball->w, ball->h, run->style);
  if (run->program.command.empty()) return [run] { WriteTextPass(&run->hand); };
  return [run] { ProgramPass(run); };
}
