#pragma once
// Runs a program with an argument vector and waits for it. No shell is
// involved, so no value handed over as an argument is ever parsed as a
// command line.
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

struct ProcessOptions {
  bool captureOutput = false;              // standard output and error together
  std::filesystem::path workingDirectory;  // empty: the caller's
  std::size_t maxOutputBytes = 64u << 20;  // output beyond this is read and dropped
};

struct ProcessResult {
  bool started = false;  // false when the program could not be run at all
  int exitCode = -1;     // the exit status, or 128 + signal number
  std::string output;    // captured output (when asked for)
};

// argv[0] is looked up on PATH unless it holds a "/".
ProcessResult RunProcess(const std::vector<std::string>& argv, const ProcessOptions& options = {});

}  // namespace platform
