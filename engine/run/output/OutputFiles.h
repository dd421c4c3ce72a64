#pragma once
// Writing the help project's own files (contents, index, project file,
// contents and index pages, frameset) into the output folder.
#include <functional>
#include <ostream>

#include "platform/Text.h"

namespace fendrake {

using platform::Text;
using platform::TextView;

// Writes the text as UTF-8 over any file at the path; a read-only file is
// made writable first. Raises 75 (path/file access error) naming the path
// when the file cannot be written.
void WriteOutputText(const Text& path, TextView text);

// The same for a file written piece by piece (UTF-8 bytes), so that a large
// page is never held whole.
void WriteOutputStream(const Text& path, const std::function<void(std::ostream&)>& write);

// Gives an existing read-only file back its owner's write permission.
void MakeWritable(const Text& path);

}  // namespace fendrake
