#pragma once
// A literal that every match of a pattern holds, read from the pattern's
// text where that can be proved: every match of
// «\b(exec\s+)?['"\[]?sp_rename['"\]]?» holds "sp_rename". A pattern whose
// matches have no known head (see RegExpHead) is then not searched at all
// in a text without the literal, which the head's fast scan tells.
//
// Only the pattern's own level is read, and only what is certain: a run of
// letters, digits, "_", "@" and "#" that are neither optional nor repeated
// (a "+" ends the run after its letter); groups, classes, escapes and
// everything else only end a run. A pattern with an alternative at its own
// level, inline options, look-arounds or quoting gives none.
#include "platform/Text.h"

namespace platform {

// The longest such literal, or "" when none of at least three characters
// can be proved.
Text RequiredLiteral(TextView pattern);

}  // namespace platform
