#pragma once
// Small text routines that several parsers share: the collection key of a
// name, the contents-section key of an applies-to path and the code of a
// batch with its string literals emptied.
#include "platform/Text.h"

namespace fendrake {

using platform::Text;
using platform::TextView;

// The key under which the shared collections store a name: "[", "]" and
// "'" removed and blanks trimmed; hexadecimal when names are case sensitive.
Text NormaliseObjectName(TextView name, bool caseSensitive);

// "Sales ^^ Orders" -> "Sales__Orders": parts trimmed, empty parts dropped.
Text JoinAppliesToPath(TextView path);

// Every '...' literal becomes '' so that string contents cannot be taken
// for code; an unclosed literal keeps the rest of the text as it is.
Text EmptyStringLiterals(TextView text);

}  // namespace fendrake
