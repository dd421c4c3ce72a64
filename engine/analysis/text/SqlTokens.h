#pragma once
// The words of SQL text outside string literals and double-quoted names,
// each with the number of parentheses open before it: what the readers of
// statement structure walk instead of the characters.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Text.h"

namespace fendrake {

using platform::TextView;

// A word (letters, digits, "_", "@", "#", "$"), a bracketed name or a ";".
struct SqlToken {
  size_t Start;
  size_t End;
  uint32_t Depth;
  bool Semicolon;
};

// One pass over the text; an unclosed literal runs to its end.
std::vector<SqlToken> TokeniseSql(TextView text);

}  // namespace fendrake
