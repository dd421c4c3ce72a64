#pragma once
// A regular-expression object with the interface the engine's scanners
// expect of the VBScript one: set Pattern, Global and IgnoreCase, then
// Execute, Test or Replace. Matching is PCRE2 (32-bit, non-UTF, built-in
// tables): \w, \b, \d, \s and case folding are ASCII-only, "$" matches only
// at the very end, and every character above U+007F is a non-word character.
// Compiled patterns are cached by (pattern, flags). A pattern that does not
// compile throws EngineError; a match-limit hit writes one level-0 line
// naming the pattern and counts as no match (earlier matches of a global
// Execute are kept).
#include <cstddef>
#include <vector>

#include "platform/Text.h"

namespace platform {

class Logger;

struct RegExpMatch {
  size_t FirstIndex = 0;  // 0-based offset of the match
  size_t Length = 0;
  Text Value;
  // The capture groups, the first at index 0; a group that did not take
  // part gives "".
  std::vector<Text> SubMatches;
};

using RegExpMatches = std::vector<RegExpMatch>;

class RegExp {
 public:
  RegExp() = default;
  RegExp(TextView pattern, bool global, bool ignoreCase)
      : Pattern(pattern), Global(global), IgnoreCase(ignoreCase) {}

  Text Pattern;
  bool Global = false;
  bool IgnoreCase = false;
  bool MultiLine = false;  // kept for the interface; never switched on

  // All non-overlapping matches left to right (the first only unless Global).
  RegExpMatches Execute(TextView subject) const;
  bool Test(TextView subject) const;
  // $1..$99, $& and $$ in the replacement; a backslash is literal.
  Text Replace(TextView subject, TextView replacement) const;
};

// Where the match-limit line goes (one logger per deliverable).
void SetRegExpLogger(Logger* logger);

}  // namespace platform
