#pragma once
// Patterns of the attributed help blocks, which name an item before "^^":
//   ##PD_BEGIN @param ^^ text ... ##PD_END
// The item name is one or more words on the line of the tag (a bracketed
// name may hold blanks; "@" names are words too). The pattern is written so
// that each character has one way to match: it runs in linear time even on
// a long text that holds no "^^".
#include "platform/Text.h"

namespace fendrake {

// The item name, "^^" and the blanks after it.
inline constexpr platform::TextView kAttributedBlockTail = U"(?:[^\\s\\^]+(?:[ \\t]+[^\\s\\^]+)*[ \\t]*)?\\^\\^\\s*";

// Parameter and return-value description blocks of procedures and reports.
inline constexpr platform::TextView kPDBlockPattern =
    U"##PD_BEGIN\\s+(?:[^\\s\\^]+(?:[ \\t]+[^\\s\\^]+)*[ \\t]*)?\\^\\^\\s*";
inline constexpr platform::TextView kRDBlockPattern =
    U"##RD_BEGIN\\s+(?:[^\\s\\^]+(?:[ \\t]+[^\\s\\^]+)*[ \\t]*)?\\^\\^\\s*";
// Function parameter blocks name the function first:
//   kFNPDBlockStart + <function name prefix> + kAttributedBlockTail.
inline constexpr platform::TextView kFNPDBlockStart = U"##FNPD_BEGIN\\s+";

}  // namespace fendrake
