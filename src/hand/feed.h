// A live feed: a stream still open once its first lines are read, followed line by line as they
// come, with what has been read and not yet given out kept in the feed's own value.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

// A line of a live feed holds at most this many bytes; a longer one is skipped.
constexpr std::size_t kMostFeedLineBytes = 4 * 1024;

struct Feed {
  int fd = -1;
  std::string bytes;      // read, not yet given out as lines
  bool ended = false;     // the stream has ended; bytes holds the last of it
  bool dropping = false;  // the rest of a line too long to keep is being dropped
  bool blanks = false;    // blank lines are given too, as a page keeps them
};

// The feed of the open stream fd, of which bytes have already been read.
Feed FeedFrom(int fd, const std::string& bytes);

enum class FeedNews {
  kLine,     // the next line that can be written
  kNothing,  // none came in the time given
  kEnded,    // the feed has ended and every line was given
};

// Waits at most wait for the next line of the feed. Lines that cannot be written are named on
// stderr and skipped; blank lines are skipped unless the feed gives blanks. An ended feed still
// waits the whole time, so that a loop around this stays paced. A stop signal cuts the wait short.
FeedNews NextFeedLine(Feed* feed, std::chrono::milliseconds wait, std::string* line);

// Whether the feed has a stream to follow.
bool FeedOpen(const Feed& feed);

// Closes the feed's stream, unless it is standard input.
void CloseFeed(Feed* feed);
