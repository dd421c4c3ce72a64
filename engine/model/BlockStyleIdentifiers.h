#pragma once
// Quoted identifiers of a table's source in square brackets: the double
// quotes, then the single quotes, become "[" and "]" in turn. A quote before
// another of its kind stays, and so does one at the very end unless it
// closes an identifier; the text keeps its length.
#include "platform/Text.h"

namespace fendrake {

platform::Text ConvertOldIdentifersToBlockStyle(platform::TextView text);

}  // namespace fendrake
