#pragma once
// Runs an output compiler through the installation's build script
// "BuildOutput.sh": the program runs in the output folder with each value
// as its own argument, and everything it prints goes to a log file that is
// then copied into the engine log. The help compilation and the PDF step
// share it.
#include <vector>

#include "platform/Text.h"

namespace fendrake {

using platform::Text;

struct BuildRequest {
  Text Program;              // the compiler's path
  Text LogFile;              // full path of the log the script writes
  Text Folder;               // the output folder the program runs in
  std::vector<Text> Values;  // the program's arguments, in order
  Text What;                 // what the program is, for log lines ("help compiler")
  int32_t TimeLimit = 0;     // seconds; 0: none
};

// The script's exit status (the program's). Raises 53 when the build
// script is missing and 5 when it cannot be started. A program that runs
// past the time limit, or while a stop is requested, is ended with all it
// started; that is logged and raised (as the user-facing error), so the
// step fails.
int RunBuildScript(const BuildRequest& request);

// Copies the whole log into the engine log at level 1024, letting the host
// run between chunks. An empty log is fine; a missing one raises 53.
void CopyBuildLog(const Text& logFile);

// Whether the compiler's output is there and not empty.
bool NonEmptyFile(const Text& path);

// Opens a written output to every user (platform/OpenToAllUsers.h: only a
// regular file with no other name). Failures are logged and otherwise
// ignored.
void OpenToAllUsers(const Text& path);

}  // namespace fendrake
