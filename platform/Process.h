#pragma once
// Runs a program with an argument vector and waits for it. No shell is
// involved, so no value handed over as an argument is ever parsed as a
// command line. The program runs in a process group of its own, so that
// ending it (its time is up, a stop was requested) also ends whatever it
// started. It never outlives its caller: it is killed when the caller dies,
// also by a signal that gives the caller no time to end it.
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

struct ProcessOptions {
  bool captureOutput = false;              // standard output and error together
  std::filesystem::path workingDirectory;  // empty: the caller's
  std::size_t maxOutputBytes = 64u << 20;  // output beyond this is read and dropped
  // Zero: no limit. Past it the program and its group are ended.
  std::chrono::milliseconds timeLimit{0};
  // Whether the program leads a process group of its own. One that stays in
  // the caller's group is ended with the caller, by whoever ends that group.
  bool ownGroup = true;
  // "NAME=value" entries the program gets on top of the caller's
  // environment, each replacing a variable of that name.
  std::vector<std::string> environment{};
};

struct ProcessResult {
  bool started = false;      // false when the program could not be run at all
  int exitCode = -1;         // the exit status, or 128 + signal number
  std::string output;        // captured output (when asked for)
  bool timedOut = false;     // ended when its time limit ran out
  bool interrupted = false;  // ended because a stop was requested (StopRequest)
};

// argv[0] is looked up on PATH unless it holds a "/". A stop requested
// before the call starts nothing and reports the result as interrupted.
ProcessResult RunProcess(const std::vector<std::string>& argv, const ProcessOptions& options = {});

// Kills every program that a RunProcess call of this process waits for,
// with its group, at once. Safe to call from a signal handler: a process
// about to end by a signal calls it so that nothing it started runs on.
void EndRunningPrograms();

}  // namespace platform
