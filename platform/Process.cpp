#include "platform/Process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>

#include "platform/StopRequest.h"

extern char** environ;

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

// How often a wait looks at the clock and at a stop request.
constexpr std::chrono::milliseconds kTick{50};
// Between asking the group to end and ending it outright.
constexpr std::chrono::milliseconds kGrace{2000};

// Owns the spawn file actions for the length of one call.
class SpawnActions {
 public:
  SpawnActions() { posix_spawn_file_actions_init(&actions_); }
  ~SpawnActions() { posix_spawn_file_actions_destroy(&actions_); }
  SpawnActions(const SpawnActions&) = delete;
  SpawnActions& operator=(const SpawnActions&) = delete;
  posix_spawn_file_actions_t* Get() { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
};

// Owns the spawn attributes: the child leads a new process group, or
// stays in the caller's.
class SpawnGroup {
 public:
  explicit SpawnGroup(bool own) {
    posix_spawnattr_init(&attr_);
    if (!own) return;
    posix_spawnattr_setflags(&attr_, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attr_, 0);
  }
  ~SpawnGroup() { posix_spawnattr_destroy(&attr_); }
  SpawnGroup(const SpawnGroup&) = delete;
  SpawnGroup& operator=(const SpawnGroup&) = delete;
  posix_spawnattr_t* Get() { return &attr_; }

 private:
  posix_spawnattr_t attr_;
};

int ExitCodeOf(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

// One child being waited for: its output is read as it comes, so a child
// that writes much never blocks on a full pipe.
class Child {
 public:
  Child(pid_t pid, int outputFd, const ProcessOptions& options, ProcessResult& result)
      : pid_(pid), fd_(outputFd), options_(options), result_(result) {
    if (options.timeLimit.count() > 0) deadline_ = Clock::now() + options.timeLimit;
  }
  ~Child() {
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
  bool Reaped(int flags) {
    if (reaped_) return true;
    int status = 0;
    const pid_t done = ::waitpid(pid_, &status, flags);
    if (done == pid_) result_.exitCode = ExitCodeOf(status);
    reaped_ = done == pid_ || (done < 0 && errno != EINTR);
    return reaped_;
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

  SpawnActions actions;
  posix_spawn_file_actions_addopen(actions.Get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  if (!options.workingDirectory.empty()) {
    posix_spawn_file_actions_addchdir_np(actions.Get(), options.workingDirectory.c_str());
  }
  int pipeFds[2] = {-1, -1};
  if (options.captureOutput) {
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) return result;
    posix_spawn_file_actions_adddup2(actions.Get(), pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(actions.Get(), pipeFds[1], STDERR_FILENO);
  }
  SpawnGroup group(options.ownGroup);
  pid_t pid = 0;
  const int rc = ::posix_spawnp(&pid, args[0], actions.Get(), group.Get(), args.data(), environ);
  if (options.captureOutput) ::close(pipeFds[1]);
  // glibc's posix_spawn reports a program that cannot be executed here.
  if (rc != 0) {
    if (options.captureOutput) ::close(pipeFds[0]);
    return result;
  }
  result.started = true;
  Child(pid, options.captureOutput ? pipeFds[0] : -1, options, result).Wait();
  return result;
}

}  // namespace platform
