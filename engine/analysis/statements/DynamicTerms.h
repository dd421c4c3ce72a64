#pragma once
// The terms of a string expression that code runs as SQL: a literal (with
// its N prefix), a parenthesised group, a CASE ... END block or the leading
// phrase (a variable, a function name, a dotted name).
#include <cstddef>

#include "engine/support/Placeholders.h"
#include "platform/Text.h"

namespace fendrake {

using platform::Text;
using platform::TextView;

struct DynamicTerm {
  Text Value;         // the term as written
  size_t Used = 0;    // characters of the text it takes (at least 1)
  bool IsCase = false;
};

// The term at the head of the text (which does not begin with a blank).
DynamicTerm ReadDynamicTerm(TextView text, TextView objectName);

// Where the argument list that follows a term ends: past the ")" closing a
// "(" that follows the term's end (blanks between allowed); the end of the
// term itself when none follows. A CASE block takes no argument list.
size_t FollowingGroupEnd(TextView text, size_t termEnd, const DynamicTerm& term);

// "@" followed by name characters only.
bool IsVariableName(TextView text);

// The mark of a value that dynamic SQL is built from and that only the run
// computes (a function call or a column between its literals).
inline constexpr char32_t kRunTimeValue = kCode23;

// Whether a decoded text may hold a line comment: its marker stands in it,
// as written or masked with the literal that held it.
bool MayHoldLineComment(TextView text);

// Resolves the open joins of a decoded text: one that stands at the end of
// a line comment (outside the text's literals and block comments) becomes
// the line feed that ends it, so that the code after the join is read as
// code; every other one goes. The text is read with its masks restored, as
// the server reads it.
void EndLineCommentsAtJoins(Text& decoded);

// A name that holds such a value cannot be known before the run: true for
// it, with one level-4 line naming it and the object.
bool IsRunTimeName(TextView name, TextView objectName);

// A literal longer than two characters loses its quotes (and an N prefix)
// and its doubled quotes become single; anything else stays as written.
Text DecodeLiteral(TextView term);

}  // namespace fendrake
