#include "platform/Logger.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "platform/Paths.h"
#include "platform/RegularFile.h"

namespace platform {
namespace fs = std::filesystem;

Logger::Logger(std::string deliverable, Text defaultBaseName)
    : deliverable_(std::move(deliverable)), defaultBaseName_(std::move(defaultBaseName)) {}

Logger::~Logger() { CloseLog(); }

void Logger::CloseLog() {
  const std::lock_guard<std::mutex> lock(fdMutex_);
  CloseLogLocked();
}

void Logger::CloseLogLocked() {
  if (logFd_ >= 0) ::close(logFd_);
  logFd_ = -1;
}

fs::path Logger::StateFolder(const std::string& deliverable) {
  fs::path base;
  if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg && *xdg) {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = fs::path(home) / ".local" / "state";
  } else {
    base = fs::temp_directory_path();
  }
  return base / "cartalune" / deliverable;
}

void Logger::SetExeName(const Text& baseName) { baseName_ = baseName; }

void Logger::SetSecondaryLogFile(const Text& path) {
  const std::lock_guard<std::mutex> lock(fdMutex_);
  secondPath_ = path;
  secondHeld_ = false;
  secondDropped_ = false;
  secondKept_.clear();
}

void Logger::HoldSecondaryLog() {
  const std::lock_guard<std::mutex> lock(fdMutex_);
  if (secondPath_.empty()) return;
  secondHeld_ = true;
  secondDropped_ = false;
}

void Logger::Reset() {
  CloseLog();
  logPath_.clear();
  SetSecondaryLogFile({});
  baseName_.clear();
}

std::string Logger::TimeStamp() const {
  std::tm tm{};
  if (clock_) {
    tm = clock_();
  } else {
    const std::time_t now = std::time(nullptr);
    localtime_r(&now, &tm);
  }
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%02d %02d:%02d:%02d", tm.tm_mon + 1, tm.tm_mday,
                tm.tm_year % 100, tm.tm_hour, tm.tm_min, tm.tm_sec);
  return buf;
}

void Logger::InitLogPath() {
  if (baseName_.empty()) baseName_ = defaultBaseName_;
  if (!logPath_.empty()) return;
  const fs::path folder = folder_.empty() ? StateFolder(deliverable_) : folder_;
  std::error_code ec;
  fs::create_directories(folder, ec);
  logPath_ = folder / (ToUtf8(baseName_) + ".log");
  PruneLog();
}

void Logger::PruneLog() {
  std::error_code ec;
  const auto size = fs::file_size(logPath_, ec);
  if (ec || size <= kLogPruneSize) return;
  WriteLog(T("Log file pruned."), 0, true, true);
}

namespace {

// A log is a regular file. Opening a FIFO for writing waits for a reader,
// and an interrupt only restarts the wait, so the open never waits
// (O_NONBLOCK: for a regular file it changes nothing) and anything but a
// regular file is refused.
int OpenLog(const fs::path& path, bool truncate) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK |
                                          (truncate ? O_TRUNC : O_APPEND),
                        0644);
  if (fd < 0) return -1;
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) return fd;
  ::close(fd);
  return -1;
}

// One write of the whole line, without a stream's buffer to set up and
// tear down each time.
bool WriteLine(int fd, const std::string& line) {
  const std::string whole = line + "\r\n";
  size_t written = 0;
  while (written < whole.size()) {
    const ssize_t n = ::write(fd, whole.data() + written, whole.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    written += static_cast<size_t>(n);
  }
  return written == whole.size();
}

bool AppendLine(const fs::path& path, const std::string& line, bool truncate) {
  const int fd = OpenLog(path, truncate);
  if (fd < 0) return false;
  const bool written = WriteLine(fd, line);
  return ::close(fd) == 0 && written;
}

// Whether the open file has lost its last name.
bool Removed(int fd) {
  struct stat st {};
  return ::fstat(fd, &st) != 0 || st.st_nlink == 0;
}

}  // namespace

std::string LogFileProblem(const fs::path& path) {
  const int fd = OpenLog(path, false);
  if (fd >= 0) {
    ::close(fd);
    return {};
  }
  const int error = errno;
  struct stat info {};
  // A FIFO without a reader fails the open itself (ENXIO).
  if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) return RegularFile::kNotRegular;
  return std::strerror(error);
}

void Logger::AppendToLog(const std::string& line, bool truncate) {
  const std::lock_guard<std::mutex> lock(fdMutex_);
  if (logFd_ >= 0 && (truncate || Removed(logFd_))) CloseLogLocked();
  // The emptied file is appended to from then on, like any other.
  if (truncate) {
    AppendLine(logPath_, line, true);
    return;
  }
  if (logFd_ < 0) logFd_ = OpenLog(logPath_, false);
  if (logFd_ >= 0) WriteLine(logFd_, line);
}

void Logger::AppendToSecondLog(const std::string& line, bool truncate) {
  const std::lock_guard<std::mutex> lock(fdMutex_);
  if (secondPath_.empty()) return;
  if (secondHeld_) {
    if (truncate) secondKept_.clear();
    secondKept_.push_back(line);
    return;
  }
  if (!AppendLine(MapPath(secondPath_), line, truncate)) secondPath_.clear();
}

void Logger::ReleaseSecondaryLog() {
  const std::lock_guard<std::mutex> lock(fdMutex_);
  if (!secondHeld_) return;
  secondHeld_ = false;
  std::vector<std::string> kept;
  kept.swap(secondKept_);
  // Emptied even when no line was kept: the file is this run's log now.
  const int fd = OpenLog(MapPath(secondPath_), true);
  bool written = fd >= 0;
  for (const std::string& line : kept) written = written && WriteLine(fd, line);
  if (fd >= 0 && ::close(fd) != 0) written = false;
  if (!written) secondPath_.clear();
}

void Logger::DropSecondaryLog() {
  const std::lock_guard<std::mutex> lock(fdMutex_);
  if (!secondHeld_) return;
  secondHeld_ = false;
  secondKept_.clear();
  secondPath_.clear();
  secondDropped_ = true;
}

namespace {
thread_local const std::function<void()>* t_lineHook = nullptr;
thread_local bool t_inLineHook = false;
}  // namespace

void Logger::SetLineHook(const std::function<void()>* hook) { t_lineHook = hook; }

const std::function<void()>* Logger::LineHook() { return t_lineHook; }

void Logger::RunLineHook() {
  if (t_lineHook == nullptr || t_inLineHook) return;
  t_inLineHook = true;
  struct Reset {
    ~Reset() { t_inLineHook = false; }
  } reset;
  (*t_lineHook)();
}

void Logger::WriteLog(const Text& message, int32_t level, bool skipSecond, bool truncate) {
  try {
    if (!Enabled(level)) return;
    RunLineHook();
    const std::string text = ToUtf8(message);
    const std::string line = TimeStamp() + ", " + text;
    InitLogPath();
    AppendToLog(line, truncate);
    if (!skipSecond) AppendToSecondLog(text, truncate);
  } catch (...) {
    // The log never fails its caller.
  }
}

void Logger::LogError(int32_t number, const Text& source, const Text& description) {
  try {
    WriteLog(T(" Error #") + ToText(number) + T(", ") + description + T(", Source = ") + source, 0);
  } catch (...) {
  }
}

}  // namespace platform
