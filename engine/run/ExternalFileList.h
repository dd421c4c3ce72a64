#pragma once
// The external file list: a text file naming source files one per line,
// "--" comment lines, and wildcard lines (a folder, a separator and a
// pattern) that take the matching files directly in that folder. Relative
// names are read against the source folder. The console and the wizard read
// lists through this one reader, each logging to its own log.
#include <functional>

#include "fendrake/Attributes.h"

namespace fendrake {

using ExternalListLog = std::function<void(const Text&)>;

// Lists larger than this are not read.
inline constexpr uintmax_t kMaxExternalListBytes = 64u << 20;

// The files of the list at path (full paths, key and value alike; each
// path once). A list that cannot be read gives an empty list.
AttributesPtr ReadExternalFileList(const Text& path, const Text& sourceFolder, const ExternalListLog& log);

// base joined with a relative name: the file system's full path when a file
// is there, otherwise the joined text.
Text ResolveRelativePath(const Text& base, const Text& relative);

}  // namespace fendrake
