// A program whose output is the words: run through the shell in a process group of its own,
// its output bounded, its time limited, and nothing it started left running after it.
#include "textprogram.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "say.h"
#include "stopping.h"
#include "textsource.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// The program, through the shell, in a process group of its own so that all it starts can be
// ended together; with the signal mask and the dispositions the program set for itself undone.
bool Spawn(const std::string& command, int out, pid_t* pid) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none, plain;
  sigemptyset(&none);
  sigemptyset(&plain);
  sigaddset(&plain, SIGPIPE);
  sigaddset(&plain, SIGXFSZ);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &plain);
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  std::string sh = "sh", c = "-c", line = command;
  char* argv[] = {sh.data(), c.data(), line.data(), nullptr};
  const int error = posix_spawn(pid, "/bin/sh", &actions, &attributes, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  errno = error;
  return error == 0;
}

// Whether the program has ended, leaving it unreaped, so that its process group cannot be taken
// by another process before the rest of the group is ended.
bool Ended(pid_t pid) {
  siginfo_t info{};
  return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
         info.si_pid == pid;
}

struct Run {
  std::string bytes;
  bool cut = false;       // more came than kMostProgramBytes, and no more was read
  bool stopped = false;   // a stop signal came, or the waiting gave up
  bool overtime = false;  // it ran past its time limit
  int status = 0;
};

// Reads the program's output until it ends, gives up or runs out of time, then ends all that is
// left of its process group and reaps it.
void Watch(pid_t pid, int fd, const std::function<bool()>& wait, milliseconds limit, Run* run) {
  const auto deadline = Clock::now() + limit;
  for (;;) {
    const Got got = fd >= 0 ? ReadSome(fd, kWaitStep, &run->bytes) : Got::kNone;
    if (fd < 0) poll(nullptr, 0, static_cast<int>(kWaitStep.count()));
    // Past the bound nothing more is read: the program ends on its closed pipe, as under head.
    run->cut = run->bytes.size() > kMostProgramBytes;
    if (fd >= 0 && (got == Got::kEnd || got == Got::kFailed || run->cut)) {
      close(fd);
      fd = -1;
    }
    if (StopAsked() || (wait && !wait())) {
      run->stopped = true;
      break;
    }
    if (Ended(pid)) break;
    if (Clock::now() >= deadline) {
      run->overtime = true;
      break;
    }
  }
  while (fd >= 0 && !run->stopped && run->bytes.size() <= kMostProgramBytes &&
         ReadSome(fd, milliseconds{0}, &run->bytes) == Got::kData) {
  }
  run->cut = run->bytes.size() > kMostProgramBytes;
  if (fd >= 0) close(fd);
  kill(-pid, SIGKILL);
  while (waitpid(pid, &run->status, 0) < 0 && errno == EINTR) {
  }
  GuardChild(0);
}

std::string Seconds(milliseconds limit) {
  const long long ms = limit.count();
  return std::to_string(ms / 1000) + (ms % 1000 ? "." + std::to_string(ms % 1000 / 100) : "") +
         " s";
}

// Why a finished run gives no words, or "".
std::string RunProblem(const Run& run, milliseconds limit) {
  if (run.overtime) return "it ran longer than " + Seconds(limit) + " and was ended";
  // Once cut, the program's own end is ours: it ended on the pipe that was closed.
  if (!run.cut && WIFSIGNALED(run.status))
    return "it was ended by signal " + std::to_string(WTERMSIG(run.status));
  if (!run.cut && WEXITSTATUS(run.status) != 0)
    return "it failed with status " + std::to_string(WEXITSTATUS(run.status));
  if (run.bytes.empty()) return "it printed nothing";
  const std::string why = LinesProblem(run.bytes);
  return why.empty() ? "" : "its output: " + why;
}

}  // namespace

bool RunTextProgram(TextProgram* program, std::string* words, const std::function<bool()>& wait,
                    milliseconds limit) {
  const std::string& command = program->command;
  const std::string shown = Quoted(command);
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) {
    Say("cannot run " + shown, std::strerror(errno));
    return false;
  }
  pid_t pid = 0;
  const bool spawned = Spawn(command, out[1], &pid);
  const int error = errno;
  close(out[1]);
  if (!spawned) {
    close(out[0]);
    Say("cannot run " + shown, std::strerror(error));
    return false;
  }
  GuardChild(pid);
  fcntl(out[0], F_SETFL, O_NONBLOCK);
  Run run;
  Watch(pid, out[0], wait, limit, &run);
  if (run.stopped) return false;
  if (run.cut) {
    run.bytes.resize(CharacterCut(run.bytes, kMostProgramBytes));
    if (!program->cutsaid)
      Say(shown, "it printed more than " + KiB(kMostProgramBytes) + "; only the first " +
                     std::to_string(run.bytes.size()) + " bytes are written");
    program->cutsaid = true;
  }
  if (const std::string why = RunProblem(run, limit); !why.empty()) {
    Say(shown, why);
    return false;
  }
  *words = JoinedLines(run.bytes, program->between);
  return true;
}
