#pragma once
// A loaded project run from start to end without a user: the input list,
// the output checks, a silent generator with the project's settings, and
// the generator's steps in their order.
#include <functional>

#include "engine/run/ParserState.h"
#include "engine/run/source/FilePattern.h"

namespace fendrake {

struct RunContext;

// Loads the project file at path into state (settings, folders, selected
// files). Raises the load error when the file cannot be read.
void LoadProjectFile(ParserState& state, const Text& path);

// Runs the loaded project. Raises 0x80040005 ("Fendrake::Parser") for a
// run that cannot start, that read no input file, or whose output steps
// failed; other errors of the generator's steps pass through.
void RunProject(ParserState& state);

// The external list file: one file per line, "--" comments, wildcard lines
// (folder, separator, pattern) that take the matching files of a folder.
void LoadExternalFileList(ParserState& state, const Text& path);

// All-files mode: the matching files of the source folder (sub-folders
// first with Recurse), each folder's files sorted by name.
void BuildFolderFileList(ParserState& state);

// The lower-cased file name is one the project's file-type switches take.
bool IsSelectedFileType(const ProjectSettings& settings, const Text& name);


// What makes a finished run a failure, one line each beginning with CR LF:
// no input file could be read, an output step failed, pages could not be
// written. Empty for a sound run; the console and the desktop share it.
Text RunProblems(const RunContext& run, int32_t filesRead, int32_t fileCount);

// Whether an earlier output file may be replaced. It is kept until the new
// one is complete (a failed or interrupted run leaves it), so this only
// checks: 0 when it may be replaced or is not there; 70 for a read-only
// file or a folder in its place.
int32_t CheckOldOutput(const Text& outputFile);

// The message of a failed run (0x80040005, "Fendrake::Parser"), logged
// first.
[[noreturn]] void FailRun(const Text& message);

}  // namespace fendrake
