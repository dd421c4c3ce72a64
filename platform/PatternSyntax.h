#pragma once
// What the readings of a regular expression's own text (its head literals,
// a literal every match holds) share: where a class or a group closes, and
// which syntax they leave alone.
#include "platform/Text.h"

namespace platform {

// The index of the "]" that closes the class opening at `open`, looking no
// further than `end`; npos when it is unclosed or holds a POSIX class
// ("[:", "[.", "[="), which these readings do not follow.
size_t PatternClassEnd(TextView pattern, size_t open, size_t end);
// The index of the ")" that closes the "(" at `open` before `end`, or npos.
size_t PatternGroupEnd(TextView pattern, size_t open, size_t end);
// Whether the pattern holds quoting ("\Q", "\E"), a match tied to the start
// offset ("\G"), or a "(?" group whose third character is not one of
// `followedKinds`.
bool HasUnfollowedSyntax(TextView pattern, TextView followedKinds);

}  // namespace platform
