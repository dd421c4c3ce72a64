#pragma once
// The wildcard patterns of an external file list's folder lines, one rule
// for the console and the wizard. Letter case never matters. "*.*" and an
// empty pattern take every file; "*.ext" takes the files whose extension is
// ext ("?" standing for one character); "name.*" the files whose name before
// the last "." is name; "pre*.ex" the files whose name begins with pre and
// whose extension begins with ex; a pattern with "?" and no "*" must match
// the whole name. Every other character stands for itself.
#include "platform/Text.h"

namespace fendrake {

using platform::Text;

// name: a file name without its folder.
bool PatternSelects(const Text& pattern, const Text& name);

// A line of an external file list that names a folder and a pattern.
bool IsWildcardLine(platform::TextView line);

}  // namespace fendrake
