#pragma once
// The start of the next statement inside a definition and the END that
// closes a BEGIN block. Offsets count from 0.
#include <cstddef>

#include "platform/Text.h"

namespace fendrake {

using platform::TextView;

// True when a statement keyword lies outside string literals and
// parentheses; offset receives the offset of the first such keyword (of the
// last keyword examined when there is none, unchanged without any). ALTER
// followed by COLUMN is not a statement; ELSEIF and ENDIF are.
bool FindStartOfNextCommand(TextView text, size_t& offset);

// True when the text holds a BEGIN block (not BEGIN TRANSACTION) that an
// END closes; start receives the offset of its BEGIN and end the offset
// just past its END.
bool LocateConditionalBlock(TextView text, size_t& start, size_t& end, TextView objectName);

}  // namespace fendrake
