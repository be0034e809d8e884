// Words from a file or standard input: read whole, or, from a stream still open after a while,
// followed as a live feed of lines.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

#include "feed.h"

// A file, or a stream read whole, holds at most this many bytes.
constexpr std::size_t kMostTextBytes = 64 * 1024;
// A pipe or terminal that ends within this time of the start is read whole; one still open then
// is a live feed.
constexpr std::chrono::milliseconds kWholeWithin{1000};

enum class TextFile {
  kFailed,  // said on stderr; or a stop signal came (StopAsked)
  kWhole,   // the words are the whole text, written pass after pass
  kFeed,    // a live feed: the feed gives its lines
};

// Reads the file name ('-': standard input). A regular file, or a stream that ends within
// whole, is read whole into words; a stream still open then becomes the feed, and what came so
// far is its first lines.
// between joins the lines of a whole text, as JoinedLines does.
TextFile ReadTextFile(const std::string& name, std::string* words, Feed* feed,
                      std::chrono::milliseconds whole = kWholeWithin, char between = ' ');
