#pragma once
// Writing the help project's own files (contents, index, project file,
// contents and index pages, frameset) into the output folder.
#include <functional>
#include <ostream>

#include "platform/Text.h"

namespace fendrake {

using platform::Text;
using platform::TextView;

// Writes the text as UTF-8 into a new file renamed over any file at the
// path (a link there is replaced, not followed; a read-only file is
// replaced as well). Raises 75 (path/file access error) naming the path
// (and, for a stream, the system's reason) when the file cannot be
// written; the earlier file then stays.
void WriteOutputText(const Text& path, TextView text);

// The same for a file written piece by piece (UTF-8 bytes), so that a large
// page is never held whole.
void WriteOutputStream(const Text& path, const std::function<void(std::ostream&)>& write);

}  // namespace fendrake
