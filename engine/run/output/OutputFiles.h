#pragma once
// Writing the help project's own files (contents, index, project file,
// contents and index pages, frameset) into the output folder.
#include "platform/Text.h"

namespace fendrake {

using platform::Text;
using platform::TextView;

// Writes the text as UTF-8 over any file at the path; a read-only file is
// made writable first. Raises 75 (path/file access error) naming the path
// when the file cannot be written.
void WriteOutputText(const Text& path, TextView text);

// Gives an existing read-only file back its owner's write permission.
void MakeWritable(const Text& path);

}  // namespace fendrake
