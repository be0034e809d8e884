// A file or standard input read for its words: a regular file whole up to its bound, a stream
// until it ends or has been open for a while, when it becomes a live feed.
#include "textfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "say.h"
#include "stopping.h"
#include "textsource.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// A regular file read whole, from where fd stands, up to one byte past the bound.
std::string ReadRegular(int fd, std::string* bytes) {
  for (;;) {
    const Got got = ReadSome(fd, kWaitStep, bytes);
    if (got == Got::kFailed) return std::strerror(errno);
    if (bytes->size() > kMostTextBytes) return "it is larger than " + KiB(kMostTextBytes);
    if (got == Got::kEnd) return "";
  }
}

enum class Stream { kWhole, kFeed, kFailed };

// A stream read until it ends, or until it has been open for whole; said why when it fails.
Stream ReadStream(int fd, milliseconds whole, std::string* bytes, std::string* why) {
  const auto deadline = Clock::now() + whole;
  for (;;) {
    if (StopAsked()) return Stream::kFailed;
    const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
    if (left <= milliseconds{0}) return Stream::kFeed;
    const Got got = ReadSome(fd, std::min(left, kWaitStep), bytes);
    if (got == Got::kEnd) return Stream::kWhole;
    if (got == Got::kFailed) *why = std::strerror(errno);
    if (bytes->size() > kMostTextBytes) *why = "it is larger than " + KiB(kMostTextBytes);
    if (!why->empty()) return Stream::kFailed;
  }
}

}  // namespace

TextFile ReadTextFile(const std::string& name, std::string* words, Feed* feed, milliseconds whole,
                      char between) {
  const bool standard = name == "-";
  const std::string shown = standard ? "standard input" : Quoted(name);
  const int fd = standard ? STDIN_FILENO : open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  struct stat st;
  std::string what = "cannot read " + shown, why, bytes;
  Stream kind = Stream::kFailed;
  if (fd < 0 || fstat(fd, &st) != 0) {
    why = std::strerror(errno);
  } else if (S_ISDIR(st.st_mode)) {
    why = "it is a directory";
  } else if (S_ISREG(st.st_mode)) {
    why = ReadRegular(fd, &bytes);
    kind = why.empty() ? Stream::kWhole : Stream::kFailed;
  } else {
    kind = ReadStream(fd, whole, &bytes, &why);
  }
  if (kind == Stream::kWhole) {
    what = "cannot write the words of " + shown;
    why = LinesProblem(bytes);
  }
  if (kind == Stream::kFeed) {
    *feed = FeedFrom(fd, bytes);
    return TextFile::kFeed;
  }
  if (fd > STDIN_FILENO) close(fd);
  if (!why.empty()) Say(what, why);
  if (!why.empty() || kind == Stream::kFailed) return TextFile::kFailed;
  *words = JoinedLines(bytes, between);
  return TextFile::kWhole;
}
