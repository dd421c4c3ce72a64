#pragma once
// A leveled, time-stamped log file, one per deliverable. Every line is
// appended with one write of its own, so the log is complete even if the
// process dies; the file stays open between lines (a script can log a line
// for each of a million statements) and is opened afresh when it has been
// removed meanwhile. Only a regular file is a log: a FIFO or a device in
// its place loses the lines, and opening never waits. Writing never throws.
#include <chrono>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Text.h"

namespace platform {

class Logger {
 public:
  using Clock = std::function<std::tm()>;

  // deliverable: the sub-folder of the per-user state folder ("fendrake",
  // "cartalune", ...); defaultBaseName: the base name used when none is set.
  Logger(std::string deliverable, Text defaultBaseName);
  ~Logger();
  Logger(const Logger&) = delete;
  Logger& operator=(const Logger&) = delete;

  void SetExeName(const Text& baseName);
  void SetSecondaryLogFile(const Text& path);
  const Text& SecondaryLogFile() const { return secondPath_; }
  // While held, the lines for the second log are kept and its file is left
  // as it is: a run that may yet find its output folder in use by another
  // run must not empty that run's log. Released, the file is emptied and
  // the kept lines written to it, and later lines go there as before;
  // dropped, the kept lines and the second log are let go, its file left
  // alone. Neither does anything unless the log is held.
  void HoldSecondaryLog();
  void ReleaseSecondaryLog();
  void DropSecondaryLog();
  bool SecondaryLogDropped() const { return secondDropped_; }
  void SetMask(int32_t mask) { mask_ = mask; }
  int32_t Mask() const { return mask_; }

  // Tests: where the log goes and what time it is. The folder must be set
  // before the first line fixes the path.
  void SetFolder(std::filesystem::path folder) {
    CloseLog();
    folder_ = std::move(folder);
  }
  void SetClock(Clock clock) { clock_ = std::move(clock); }
  // Forgets the fixed path and second log (a new "process" for tests).
  void Reset();

  bool Enabled(int32_t level) const { return (level & mask_) == level; }

  // Work finished before this thread writes a line to any log, so that the
  // log keeps the order of what the thread did (pages written on another
  // thread report their failures before a later line). The hook is the
  // caller's and outlives its setting; nullptr clears it. Each line runs
  // it, a throw being swallowed there; a caller that lets a throw through
  // runs it first itself. A line that the hook writes does not run it again.
  static void SetLineHook(const std::function<void()>* hook);
  // The previous hook, to be set again once the caller's work is over.
  static const std::function<void()>* LineHook();
  static void RunLineHook();
  void InitLogPath();
  void WriteLog(const Text& message, int32_t level, bool skipSecond = false, bool truncate = false);
  void LogError(int32_t number, const Text& source, const Text& description);
  std::filesystem::path LogPath() const { return logPath_; }

  // The folder a deliverable keeps its per-user state in:
  // $XDG_STATE_HOME/cartalune/<deliverable>/ (default ~/.local/state/...).
  static std::filesystem::path StateFolder(const std::string& deliverable);

 private:
  std::string TimeStamp() const;
  void PruneLog();
  // Appends one line to the log file, opening it when it is not open, was
  // removed, or is to be emptied first.
  void AppendToLog(const std::string& line, bool truncate);
  // Appends one line to the second log, or keeps it while the log is held.
  void AppendToSecondLog(const std::string& line, bool truncate);
  // Closes the open log file; CloseLogLocked with fdMutex_ held.
  void CloseLog();
  void CloseLogLocked();

  std::string deliverable_;
  Text defaultBaseName_;
  Text baseName_;
  std::filesystem::path folder_;
  std::filesystem::path logPath_;
  Text secondPath_;
  bool secondHeld_ = false;
  bool secondDropped_ = false;
  std::vector<std::string> secondKept_;  // while held
  int32_t mask_ = 0;
  Clock clock_;
  // A log may be written from more than one thread (the wizard runs the
  // engine on a thread of its own): the open file is closed, reopened and
  // written under one lock, so that no line goes to a descriptor another
  // thread has just closed, or that the system has since given to another file.
  std::mutex fdMutex_;
  int logFd_ = -1;
};

// Why no log can be written at path, which is created when missing: the
// system's reason ("No such file or directory"), or RegularFile::kNotRegular
// for a FIFO, a device or a folder, which no log takes. Empty when it can.
std::string LogFileProblem(const std::filesystem::path& path);

// Size above which the first write of a process empties the log.
inline constexpr std::uintmax_t kLogPruneSize = 4096000;

}  // namespace platform
