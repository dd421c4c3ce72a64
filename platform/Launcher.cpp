#include "platform/Launcher.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace platform {

namespace {

std::mutex& LauncherLock() {
  static std::mutex lock;
  return lock;
}

std::shared_ptr<Launcher>& LauncherSlot() {
  static std::shared_ptr<Launcher> launcher = std::make_shared<DesktopLauncher>();
  return launcher;
}

// In the intermediate child: the opener gets no terminal input and its own
// session, so it outlives the engine and never reads the console.
[[noreturn]] void ExecDetached(const std::vector<char*>& args) {
  setsid();
  const int devNull = open("/dev/null", O_RDWR);
  if (devNull >= 0) dup2(devNull, STDIN_FILENO);
  if (fork() == 0) {
    execv(args[0], args.data());
    _exit(127);
  }
  _exit(0);
}

}  // namespace

std::string FindOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (!path) return {};
  const std::string folders = path;
  for (std::size_t start = 0; start <= folders.size();) {
    const std::size_t end = std::min(folders.find(':', start), folders.size());
    const std::filesystem::path candidate = std::filesystem::path(folders.substr(start, end - start)) / program;
    if (end > start && access(candidate.c_str(), X_OK) == 0) return candidate.string();
    start = end + 1;
  }
  return {};
}

bool StartDetached(const std::vector<std::string>& argv) {
  if (argv.empty()) return false;
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) ExecDetached(args);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool DesktopLauncher::Open(const std::string& file) {
  const std::string opener = FindOnPath("xdg-open");
  return !opener.empty() && StartDetached({opener, file});
}

Launcher& CurrentLauncher() {
  std::lock_guard<std::mutex> guard(LauncherLock());
  return *LauncherSlot();
}

void SetLauncher(std::shared_ptr<Launcher> launcher) {
  std::lock_guard<std::mutex> guard(LauncherLock());
  if (launcher) LauncherSlot() = std::move(launcher);
}

}  // namespace platform
