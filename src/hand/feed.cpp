// The live feed: lines taken as they come, each bounded, the ones that cannot be written named
// and skipped, and every wait short.
#include "feed.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "letters.h"
#include "say.h"
#include "stopping.h"
#include "textsource.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

void SayTooLong(const std::string& line) {
  Say("skipped " + Shown(line), "the line is longer than " + KiB(kMostFeedLineBytes));
}

// The next whole line of the feed that can be written, if one has come; says and skips the rest.
bool TakeLine(Feed* feed, std::string* line) {
  for (;;) {
    const std::size_t end = feed->bytes.find('\n');
    if (end == std::string::npos) {
      if (feed->bytes.size() <= kMostFeedLineBytes) return false;
      if (!feed->dropping) SayTooLong(feed->bytes);
      feed->dropping = true;
      feed->bytes.clear();
      return false;
    }
    const std::string got = Cleaned(feed->bytes.substr(0, end));
    feed->bytes.erase(0, end + 1);
    if (feed->dropping) {
      feed->dropping = false;
      continue;
    }
    if (got.size() > kMostFeedLineBytes) {
      SayTooLong(got);
    } else if (const std::string why = Blank(got) ? "" : TextProblem(got); !why.empty()) {
      Say("skipped " + Shown(got), Reason(why));
    } else if (!Blank(got) || feed->blanks) {
      *line = got;
      return true;
    }
  }
}

}  // namespace

Feed FeedFrom(int fd, const std::string& bytes) {
  Feed feed;
  feed.fd = fd;
  feed.bytes = WithoutMark(bytes);
  return feed;
}

FeedNews NextFeedLine(Feed* feed, milliseconds wait, std::string* line) {
  const auto deadline = Clock::now() + wait;
  for (;;) {
    if (TakeLine(feed, line)) return FeedNews::kLine;
    if (feed->ended) {
      WaitUntil(deadline);
      return FeedNews::kEnded;
    }
    const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
    if (StopAsked() || left <= milliseconds{0}) return FeedNews::kNothing;
    const Got got = ReadSome(feed->fd, std::min(left, kWaitStep), &feed->bytes);
    if (got == Got::kFailed) Say("cannot read the feed", std::strerror(errno));
    if (got == Got::kEnd || got == Got::kFailed) {
      feed->ended = true;
      // The last line counts even without its line break.
      if (!feed->bytes.empty() || feed->dropping) feed->bytes += '\n';
    }
  }
}

bool FeedOpen(const Feed& feed) { return feed.fd >= 0; }

void CloseFeed(Feed* feed) {
  if (feed->fd > STDIN_FILENO) close(feed->fd);
  feed->fd = -1;
}
