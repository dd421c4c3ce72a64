#pragma once
// Watching processes a test started through others: the pid a program
// writes into a file, and whether a process has ended. Both wait a while,
// for a busy machine, but never decide anything by time alone.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

// Whether the process has ended (a zombie waiting for its reaper has).
inline bool HasEnded(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return true;
  const size_t close = line.rfind(')');
  return close == std::string::npos || line.substr(close + 2, 1) == "Z";
}

// Whether the process ends within a few seconds: a killed process dies
// when it is next scheduled, which on a busy machine is not at once.
inline bool Ended(pid_t pid) {
  for (int i = 0; i < 100 && !HasEnded(pid); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  return HasEnded(pid);
}

// The pid a program wrote into the file, waiting up to a minute for it
// (a whole run may come first); 0 when none came.
inline pid_t WrittenPid(const std::filesystem::path& file) {
  for (int i = 0; i < 1200; ++i) {
    std::ifstream in(file);
    pid_t pid = 0;
    if (in >> pid && pid > 0) return pid;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return 0;
}
