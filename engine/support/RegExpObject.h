#pragma once
// The regular-expression object as the engine's scanners use it: a fresh
// object for each use, Pattern/Global/IgnoreCase set before Execute, Test
// or Replace. Match offsets count from 0; add 1 for a text position.
// Matching runs in the engine's own copy of the service, whose match-limit
// hits are written to the engine log.
#include <vector>

#include "platform/ProgIdFactory.h"
#include "platform/RegExp.h"

namespace fendrake {

using platform::RegExp;
using platform::RegExpMatch;
using platform::RegExpMatches;
using platform::Text;
using platform::TextView;

inline constexpr char32_t kRegExpProgId[] = U"VBScript.RegExp";

// The texts of a match's capture groups, from 0.
inline const std::vector<Text>& Submatches(const RegExpMatch& match) { return match.SubMatches; }

// One-call forms for the usual global, case-insensitive use.
RegExpMatches ExecutePattern(TextView pattern, TextView text, bool global = true, bool ignoreCase = true);
bool TestPattern(TextView pattern, TextView text, bool ignoreCase = true);
Text ReplacePattern(TextView pattern, TextView text, TextView replacement, bool global = true,
                    bool ignoreCase = true);

// Makes "VBScript.RegExp" known to a host's factory.
void RegisterRegExp(platform::ProgIdFactory& factory);

}  // namespace fendrake
