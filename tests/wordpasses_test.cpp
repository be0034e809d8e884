// The passes over a program's words: the program is asked again before every pass after the
// first, its new words written, and a run that fails keeps the words it had.
#include "wordpasses.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "stand.h"

namespace {

using WordPassesTest = Stand;

TEST_F(WordPassesTest, AProgramIsAskedAgainBeforeEachPassAndAFailureKeepsTheWords) {
  const std::vector<Glyph> font = TheFont();
  WordsRun run;
  run.text = "alpha";  // what the program gave before the run began
  // It counts its runs in a file of the working directory: beta, a failure, then gamma.
  run.program.command =
      "n=$(cat runs 2>/dev/null || echo 0); n=$((n + 1)); echo $n > runs; "
      "case $n in 1) echo beta ;; 2) exit 3 ;; *) echo gamma ;; esac";
  run.font = &font;
  const auto pass = WordsPass(&run);
  // The words of each pass, and whether the program's failure was said in one line.
  for (const auto& [words, said] :
       {std::pair{U"alpha", false}, {U"beta", false}, {U"beta", true}, {U"gamma", false}}) {
    const std::string err = Captured(2, pass);
    EXPECT_TRUE(run.hand.text == words && Has(err, "failed with status 3") == said) << err;
  }
  // Every pass after the first asked the program once.
  EXPECT_EQ(Captured(1, [] { EXPECT_EQ(std::system("cat runs"), 0); }), "3\n");
}

}  // namespace
