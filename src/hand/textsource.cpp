// The lines of a source of words read and judged the same way whatever the source, and the
// bounded reads and waits every source makes.
#include "textsource.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "letters.h"
#include "say.h"
#include "stopping.h"
#include "utf8.h"

namespace {

using std::chrono::milliseconds;

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
constexpr std::size_t kMarkBytes = 3;
constexpr std::size_t kReadChunk = 4096;
constexpr std::size_t kShownLineBytes = 60;  // of a skipped line, in the message that names it

// Each line without its line break; the break that ends the last line makes no line of its own.
std::vector<std::string> Lines(const std::string& bytes) {
  const std::string text = WithoutMark(bytes);
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    lines.push_back(Cleaned(text.substr(start, end - start)));
    start = end + 1;
  }
  return lines;
}

}  // namespace

// A program's output (fortune's attributions) often holds tabs.
std::string Cleaned(std::string line) {
  if (!line.empty() && line.back() == '\r') line.pop_back();
  std::replace(line.begin(), line.end(), '\t', ' ');
  return line;
}

std::string WithoutMark(const std::string& bytes) {
  return bytes.compare(0, kMarkBytes, kByteOrderMark) == 0 ? bytes.substr(kMarkBytes) : bytes;
}

bool Blank(const std::string& line) { return line.find_first_not_of(' ') == std::string::npos; }

std::string Reason(const std::string& why) {
  const std::string option = "--text ";
  return why.compare(0, option.size(), option) == 0 ? why.substr(option.size()) : why;
}

std::string Shown(const std::string& line) {
  if (line.size() <= kShownLineBytes) return Quoted(line);
  return Quoted(line.substr(0, CharacterCut(line, kShownLineBytes))) + "...";
}

std::string KiB(std::size_t bytes) { return std::to_string(bytes / 1024) + " KiB"; }

Got ReadSome(int fd, milliseconds wait, std::string* to) {
  pollfd p{fd, POLLIN, 0};
  const int ready = poll(&p, 1, static_cast<int>(wait.count()));
  if (ready < 0) return errno == EINTR ? Got::kNone : Got::kFailed;
  if (ready == 0) return Got::kNone;
  char chunk[kReadChunk];
  const ssize_t n = read(fd, chunk, sizeof chunk);
  if (n < 0) return errno == EINTR || errno == EAGAIN ? Got::kNone : Got::kFailed;
  if (n == 0) return Got::kEnd;
  to->append(chunk, static_cast<std::size_t>(n));
  return Got::kData;
}

void WaitUntil(std::chrono::steady_clock::time_point deadline) {
  using Clock = std::chrono::steady_clock;
  while (!StopAsked() && Clock::now() < deadline) {
    const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
    poll(nullptr, 0, static_cast<int>(std::clamp(left, milliseconds{1}, kWaitStep).count()));
  }
}

std::string JoinedLines(const std::string& bytes, char between) {
  std::string words;
  bool first = true;
  for (const std::string& line : Lines(bytes)) {
    if (!first) words += between;
    words += line;
    first = false;
  }
  return words;
}

std::string LinesProblem(const std::string& bytes) {
  const std::vector<std::string> lines = Lines(bytes);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (Blank(lines[i])) continue;
    if (const std::string why = TextProblem(lines[i]); !why.empty())
      return "line " + std::to_string(i + 1) + ": " + Reason(why);
  }
  if (bytes.empty()) return "it is empty";
  if (Blank(JoinedLines(bytes))) return "it holds nothing but spaces and line breaks";
  return Reason(TextProblem(JoinedLines(bytes)));
}

std::size_t CharacterCut(const std::string& text, std::size_t most) {
  if (text.size() <= most) return text.size();
  // The first byte left out continues a sequence: the sequence goes out whole.
  return CharacterStart(text, most);
}
