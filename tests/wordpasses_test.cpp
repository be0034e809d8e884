// The passes over a program's words: the program is asked again before every pass after the
// first, its new words written, and a run that fails keeps the words it had.
#include "wordpasses.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "font.h"
#include "letters.h"
#include "stand.h"

namespace {

using WordPassesTest = Stand;

// Counts its runs in a file of the working directory: beta, a failure, then gamma.
constexpr const char* kChanging =
    "n=$(cat runs 2>/dev/null || echo 0); n=$((n + 1)); echo $n > runs; "
    "case $n in 1) echo beta ;; 2) exit 3 ;; *) echo gamma ;; esac";

TEST_F(WordPassesTest, AProgramIsAskedAgainBeforeEachPassAndAFailureKeepsTheWords) {
  std::vector<Glyph> font;
  ASSERT_EQ(ReadFont(kFontFile, &font), "");
  WordsRun run;
  run.text = "alpha";  // what the program gave before the run began
  run.program.command = kChanging;
  run.font = &font;
  const auto pass = WordsPass(&run);
  const struct {
    std::u32string words;
    bool said;  // the program's failure, in one line
  } kPasses[] = {{U"alpha", false}, {U"beta", false}, {U"beta", true}, {U"gamma", false}};
  for (const auto& p : kPasses) {
    const std::string err = Captured(2, pass);
    EXPECT_EQ(run.hand.text, p.words);
    EXPECT_EQ(err.find("failed with status 3") != std::string::npos, p.said) << err;
  }
  // Every pass after the first asked the program once.
  EXPECT_EQ(Captured(1, [] { EXPECT_EQ(std::system("cat runs"), 0); }), "3\n");
}

}  // namespace
