#pragma once
// The wizard's rules for the path texts users type: which are complete
// enough to use, and how folders are cut from them. A path may use "\" or
// "/"; on Linux one beginning with "/" is absolute.
#include "platform/Text.h"

namespace desktop::wizard {

using platform::Text;
using platform::TextView;

// "/..." , a drive ("X:...") or a network path ("\\...").
bool IsFullyQualified(TextView path);
// An external file list's path: "/...", "X:\..." or "\\...".
bool IsQualifiedListPath(TextView path);
// The position of the last "\" or "/", or npos.
size_t LastSeparator(TextView path);
// The folder part of a path (before its last separator); "/" for a file in
// the root folder; empty when the path holds no separator.
Text FolderOfPath(TextView path);
// The path without one trailing separator (a lone "/" stays).
Text WithoutTrailingSeparator(TextView path);
// The file part of a path (after its last separator).
Text FileNameOfPath(TextView path);
// The text after the last "." (all of it without one): the extension box's
// part of a custom file mask.
Text AfterLastDot(TextView text);

// Whether a typed path names a file or a folder that is there now (an empty
// path names neither).
bool FileExists(TextView path);
bool FolderExists(TextView path);

}  // namespace desktop::wizard
