// Words from a program run before each pass: its output, bounded and checked, is the words.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

// A program's output is cut to at most this many bytes each run.
constexpr std::size_t kMostProgramBytes = 4 * 1024;
// A program still running after this time is ended.
constexpr std::chrono::milliseconds kProgramTimeLimit{10000};

// The program that gives the words, and what its runs so far have told the user.
struct TextProgram {
  std::string command;
  bool cutsaid = false;  // that its output was cut: said at its first cut run only
  char between = ' ';    // joins its lines, as JoinedLines does
};

// Runs the command through /bin/sh -c, in a process group of its own with standard input from
// /dev/null, and makes its output, cut to kMostProgramBytes, the words. Says on stderr, in one
// line, why there are none: it failed, printed nothing or nothing that can be written, or ran
// past limit and was ended. Between looks at the program it calls wait (when set), which may ask
// to give up by returning false; a stop signal gives up too. The program never outlives the call.
bool RunTextProgram(TextProgram* program, std::string* words,
                    const std::function<bool()>& wait = nullptr,
                    std::chrono::milliseconds limit = kProgramTimeLimit);
