#include "platform/Process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string_view>

#include "platform/FileSizeLimit.h"
#include "platform/Launcher.h"
#include "platform/StopRequest.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

// How often a wait looks at the clock and at a stop request.
constexpr std::chrono::milliseconds kTick{50};
// Between asking the group to end and ending it outright.
constexpr std::chrono::milliseconds kGrace{2000};

// The programs being waited for, each as the target that ends it: its
// group, or itself when it stays in the caller's. A signal handler reads
// them, so they are plain atomics in a fixed table; a program that finds no
// free slot is still waited for, only not ended by EndRunningPrograms.
constexpr int kSlots = 64;
std::atomic<pid_t> g_running[kSlots];
static_assert(std::atomic<pid_t>::is_always_lock_free, "the table is read from a signal handler");

int Enter(pid_t target) {
  for (int slot = 0; slot < kSlots; ++slot) {
    pid_t free = 0;
    if (g_running[slot].compare_exchange_strong(free, target)) return slot;
  }
  return -1;
}

void Leave(int slot) {
  if (slot >= 0) g_running[slot].store(0);
}

// What the child does between fork and exec, prepared by the parent: the
// child of a process with threads may only make system calls.
struct ChildSetup {
  const char* program;  // a path
  char* const* argv;
  const char* folder;   // nullptr: the caller's
  char* const* envp;
  int outputFd;         // -1: not captured
  bool ownGroup;
  pid_t parent;
  int errorFd;          // the exec's errno goes here when it fails
};

[[noreturn]] void StartChild(const ChildSetup& s) {
  if (s.ownGroup) ::setpgid(0, 0);
  RestoreFileSizeSignalForChild();
  // A program is waited for by its caller, so it never outlives it: also
  // when the caller is killed outright, which leaves it no time to end it.
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != s.parent) ::_exit(127);
  const int input = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (input == STDIN_FILENO) {
    ::fcntl(input, F_SETFD, 0);
  } else if (input >= 0) {
    ::dup2(input, STDIN_FILENO);
  }
  if (s.outputFd >= 0) {
    ::dup2(s.outputFd, STDOUT_FILENO);
    ::dup2(s.outputFd, STDERR_FILENO);
  }
  if (s.folder == nullptr || ::chdir(s.folder) == 0) ::execve(s.program, s.argv, s.envp);
  const int error = errno;
  [[maybe_unused]] const ssize_t told = ::write(s.errorFd, &error, sizeof error);
  ::_exit(127);
}

// The child's pid once its program runs; -1 when it could not be started
// (the child, if any, reaped).
// The caller's environment with the options' entries in place of the
// variables they name; the strings stay owned by the caller and options.
std::vector<char*> ChildEnvironment(const std::vector<std::string>& entries) {
  const auto name = [](const char* entry) { return std::string_view(entry, std::strcspn(entry, "=")); };
  std::vector<char*> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const bool replaced = std::any_of(entries.begin(), entries.end(),
                                      [&](const std::string& entry) { return name(entry.c_str()) == name(*e); });
    if (!replaced) env.push_back(*e);
  }
  for (const auto& entry : entries) env.push_back(const_cast<char*>(entry.c_str()));
  env.push_back(nullptr);
  return env;
}

pid_t Start(const ChildSetup& setup) {
  int errorPipe[2];
  if (::pipe2(errorPipe, O_CLOEXEC) != 0) return -1;
  ChildSetup s = setup;
  s.errorFd = errorPipe[1];
  const pid_t pid = ::fork();
  if (pid == 0) StartChild(s);
  ::close(errorPipe[1]);
  if (pid < 0) {
    ::close(errorPipe[0]);
    return -1;
  }
  // Also here, so that the group exists before anything is sent to it.
  if (s.ownGroup) ::setpgid(pid, pid);
  int error = 0;
  ssize_t n = 0;
  while ((n = ::read(errorPipe[0], &error, sizeof error)) < 0 && errno == EINTR) {
  }
  ::close(errorPipe[0]);
  if (n == 0) return pid;  // the pipe closed on exec
  while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
  return -1;
}

int ExitCodeOf(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

// One child being waited for: its output is read as it comes, so a child
// that writes much never blocks on a full pipe.
class Child {
 public:
  Child(pid_t pid, int slot, int outputFd, const ProcessOptions& options, ProcessResult& result)
      : pid_(pid), slot_(slot), fd_(outputFd), options_(options), result_(result) {
    if (options.timeLimit.count() > 0) deadline_ = Clock::now() + options.timeLimit;
  }
  ~Child() {
    Leave(slot_);
    if (fd_ >= 0) ::close(fd_);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  void Wait() {
    while (!Reaped(WNOHANG)) {
      if (StopRequested()) {
        result_.interrupted = true;
        End();
        return;
      }
      if (deadline_ && Clock::now() >= *deadline_) {
        result_.timedOut = true;
        End();
        return;
      }
      Pause(kTick);
    }
    // Whatever is left in the pipe; a descendant that still holds it open
    // is not waited for.
    Drain();
  }

 private:
  // The program leaves the table of running ones when it has ended but is
  // not yet reaped: until then no other process can take its number.
  bool Reaped(int flags) {
    if (reaped_) return true;
    siginfo_t info{};
    if (::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOWAIT | flags) != 0) {
      reaped_ = errno != EINTR;
      return reaped_;
    }
    if (info.si_pid != pid_) return false;
    Leave(slot_);
    slot_ = -1;
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    result_.exitCode = ExitCodeOf(status);
    reaped_ = true;
    return true;
  }

  // Sleeps up to the tick, reading output that arrives meanwhile.
  void Pause(std::chrono::milliseconds tick) {
    if (fd_ < 0) {
      ::poll(nullptr, 0, static_cast<int>(tick.count()));
      return;
    }
    pollfd entry{fd_, POLLIN, 0};
    if (::poll(&entry, 1, static_cast<int>(tick.count())) > 0) ReadSome();
  }

  // Reads what the pipe holds now; false at its end.
  bool ReadSome() {
    char buf[65536];
    const ssize_t n = ::read(fd_, buf, sizeof buf);
    if (n < 0 && errno == EINTR) return true;
    if (n <= 0) {
      ::close(fd_);
      fd_ = -1;
      return false;
    }
    const std::size_t room =
        options_.maxOutputBytes > result_.output.size() ? options_.maxOutputBytes - result_.output.size() : 0;
    result_.output.append(buf, std::min<std::size_t>(room, static_cast<std::size_t>(n)));
    return true;
  }

  void Drain() {
    while (fd_ >= 0) {
      pollfd entry{fd_, POLLIN, 0};
      if (::poll(&entry, 1, 0) <= 0 || !ReadSome()) break;
    }
  }

  // Asks the whole group to end, then ends it outright; a program in the
  // caller's group is ended alone.
  void End() {
    const pid_t target = options_.ownGroup ? -pid_ : pid_;
    ::kill(target, SIGTERM);
    const auto until = Clock::now() + kGrace;
    while (!Reaped(WNOHANG) && Clock::now() < until) Pause(kTick);
    ::kill(target, SIGKILL);
    while (!Reaped(0)) {
    }
    Drain();
  }

  pid_t pid_;
  int slot_;
  int fd_;
  const ProcessOptions& options_;
  ProcessResult& result_;
  std::optional<Clock::time_point> deadline_;
  bool reaped_ = false;
};

}  // namespace

ProcessResult RunProcess(const std::vector<std::string>& argv, const ProcessOptions& options) {
  ProcessResult result;
  if (argv.empty()) return result;
  if (StopRequested()) {
    result.interrupted = true;
    return result;
  }
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  const std::string program = argv[0].find('/') == std::string::npos ? FindOnPath(argv[0]) : argv[0];
  if (program.empty()) return result;
  int pipeFds[2] = {-1, -1};
  if (options.captureOutput && ::pipe2(pipeFds, O_CLOEXEC) != 0) return result;
  std::vector<char*> env = ChildEnvironment(options.environment);
  const ChildSetup setup{program.c_str(),
                         args.data(),
                         options.workingDirectory.empty() ? nullptr : options.workingDirectory.c_str(),
                         env.data(),
                         pipeFds[1],
                         options.ownGroup,
                         ::getpid(),
                         -1};
  const pid_t pid = Start(setup);
  if (options.captureOutput) ::close(pipeFds[1]);
  if (pid < 0) {
    if (options.captureOutput) ::close(pipeFds[0]);
    return result;
  }
  result.started = true;
  Child(pid, Enter(options.ownGroup ? -pid : pid), options.captureOutput ? pipeFds[0] : -1, options, result).Wait();
  return result;
}

void EndRunningPrograms() {
  for (std::atomic<pid_t>& target : g_running) {
    const pid_t t = target.load();
    if (t != 0) ::kill(t, SIGKILL);
  }
}

}  // namespace platform
