#pragma once
// One saved project run from the command line: the engine's Parser is made
// by its ProgID, given the project, output, display and log options, and
// asked to process the project. The outcome is the exit code:
// 0 ran (or usage asked for and shown), 1 internal exception or out of memory,
// 2 the project failed or the command line was wrong (said, with the usage),
// 3 the engine could not be created, 130 interrupted (Ctrl-C: the run stops,
// the previous outputs stay, and the console says so).
#include <ostream>
#include <string>
#include <vector>

#include "platform/ProgIdFactory.h"

namespace console {

inline constexpr int kExitOk = 0;
inline constexpr int kExitInternal = 1;
inline constexpr int kExitProjectFailed = 2;
inline constexpr int kExitWrongCommandLine = kExitProjectFailed;
inline constexpr int kExitNoEngine = 3;
inline constexpr int kExitInterrupted = 130;

// args: the arguments after the program name.
int RunConsole(const std::vector<std::string>& args, std::ostream& out, const platform::ProgIdFactory& factory);

void PrintUsage(std::ostream& out);

}  // namespace console
