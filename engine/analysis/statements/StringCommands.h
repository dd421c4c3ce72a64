#pragma once
// Statement keywords inside string literals get their first letter masked,
// so that 'the create procedure section' is never taken for a definition,
// 'drop table t first' drops nothing, and the dynamic-SQL reader can still
// tell a CREATE inside a string.
#include "platform/Text.h"

namespace fendrake {

using platform::Text;
using platform::TextView;

// Masks in place; the file name is only for the log.
void HideStringCommands(Text& batch, TextView fileName);

// The placeholder of a keyword's first letter ('C' and 'c' differ), or the
// letter itself when it has none.
char32_t LetterPlaceholder(char32_t letter);

}  // namespace fendrake
