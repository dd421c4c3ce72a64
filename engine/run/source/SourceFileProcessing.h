#pragma once
// One input file into documented objects: a SQL script is read, its tabs
// expanded, quotes in comments masked, cut into batches and every batch
// classified; a report definition goes to the report reader.
#include <string_view>

#include "engine/run/RunContext.h"
#include "platform/TextDecoding.h"

namespace fendrake {

// Processes run.InputFileName. Raises nothing: a file that fails is logged
// and, in an interactive run, put to the host. Returns false when the file
// could not be read at all (the batch run uses it to tell a run that read
// nothing from one that did).
bool ProcessFile(RunContext& run);

// Every entry of files (values are full paths) through ProcessFile, with
// CurrentInputFile and CurrentFileProgress events; stops on RequestAbort.
// Returns the number of files that could be read.
int32_t ProcessFiles(RunContext& run, const Attributes& files);

// Adds every file directly inside folder (key and value its full path).
void ListFolderFiles(const Text& folder, Attributes& list);

// A script's bytes as the batch splitter reads them: decoded as decided
// (DecideTextDecoding, over all of the bytes), after " \r\n", each carriage
// return ending its line with a line feed (EndLoneCarriageReturns), each tab
// as spaceCount blanks (at least one).
Text PreparedSourceText(std::string_view bytes, int32_t spaceCount);
Text PreparedSourceText(std::string_view bytes, const platform::TextDecoding& decoding, int32_t spaceCount);

// k of n as a whole percentage, a half going to the even neighbour.
int32_t PercentDone(int64_t k, int64_t n);

// Source files above this size are refused with a log line.
inline constexpr uintmax_t kMaxSourceFileBytes = 256u << 20;

}  // namespace fendrake
