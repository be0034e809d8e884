// What the sources of words besides --text share (a file or standard input, a live feed, a
// program): their lines made into words, the refusals that name the line, and reads and waits
// that are bounded and look whether the program is asked to end.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

// How long a wait goes without looking whether the program is asked to end.
constexpr std::chrono::milliseconds kWaitStep{40};

// The words of a text's bytes: a leading byte-order mark dropped, each line break (LF or CRLF)
// between (a space, or a line break kept as LF for a page), nothing for the break that ends the
// last line, and each tab a space.
std::string JoinedLines(const std::string& bytes, char between = ' ');

// "" when the lines of bytes make a text that can be written, or why not: "line N: why" for the
// first line with a character that cannot be written, or that there is nothing to write.
std::string LinesProblem(const std::string& bytes);

// The length of the longest start of text of at most most bytes that does not end inside a
// UTF-8 sequence.
std::size_t CharacterCut(const std::string& text, std::size_t most);

// A line as it is written: without the CR of a CRLF ending, and a tab a blank like a space.
std::string Cleaned(std::string line);

// bytes without a leading byte-order mark.
std::string WithoutMark(const std::string& bytes);

bool Blank(const std::string& line);

// A refusal of the letters, which speaks of --text, as said of words that come from elsewhere.
std::string Reason(const std::string& why);

// A line as a message names it: quoted, and only its start when it is long.
std::string Shown(const std::string& line);

// "4 KiB".
std::string KiB(std::size_t bytes);

enum class Got {
  kData,    // appended
  kEnd,     // the stream has ended
  kNone,    // nothing came within the wait, or a signal cut it short
  kFailed,  // errno says why
};

// What a stream brings within wait, appended to to.
Got ReadSome(int fd, std::chrono::milliseconds wait, std::string* to);

// Sleeps until deadline in short steps, or until a stop signal.
void WaitUntil(std::chrono::steady_clock::time_point deadline);
