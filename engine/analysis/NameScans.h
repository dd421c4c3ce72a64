#pragma once
// The object-name scanners as the parsers use them, behind a header of
// their own: the scanners' locality constants and the model's are declared
// twice under the same names, so no file may include both headers.
#include "platform/Text.h"

namespace fendrake {

using platform::Text;
using platform::TextView;

// The name is that of a temporary object or a table variable.
bool IsTemporaryName(TextView name, TextView label);
// The name without its quoting (a leading "@" kept; a trailing ";" dropped
// when asked), unmasked; removed receives how many characters went.
Text CleanedObjectName(TextView name, bool dropSemicolon, size_t* removed = nullptr);

}  // namespace fendrake
