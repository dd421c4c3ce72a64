#pragma once
// The quoted, bracketed or parenthesised unit at the head of a SQL text.
// Positions count from 1; an end position of 0 means nothing was found.
#include <cstddef>

#include "platform/Text.h"

namespace fendrake {

using platform::Text;
using platform::TextView;

// From the first opening character through its closing character; a closing
// character directly followed by the opening one (a doubled quote, "][")
// does not close. Without an opening character: the whole text, end 0.
// Without any closing character: the opening character alone (or through the
// last doubled pair), ending there.
Text GetQuotedValue(TextView text, char32_t open, char32_t close, size_t& endPos);
Text GetSingleQuotedValue(TextView text, size_t& endPos);
Text GetDoubleQuotedValue(TextView text, size_t& endPos);
Text GetBracedValue(TextView text, size_t& endPos);

// The group from the first "(" to the ")" that closes it (the last ")" when
// the text runs out first), with or without the two parentheses; end is the
// position of that ")". Without "(": the whole text, end = its length.
// Without any ")" after the "(": "", end 0 and a level-0 log line naming
// the object.
Text GetParenValue(TextView text, size_t& endPos, bool includeParens, TextView objectName = {});

// Index (from 0) of the closing character that matches the opening one at
// openIndex, counting nesting; npos when there is none. A parenthesis
// inside a literal or a quoted or bracketed name is no parenthesis here. lastClose, when
// given, receives the index of the last closing character seen (npos when
// none followed the opening one).
size_t FindMatchingClose(TextView text, size_t openIndex, char32_t open, char32_t close,
                         size_t* lastClose = nullptr);

// What text.find(']', from) gives. A "[" that nothing closes sent every
// statement after it to the end of the batch in search of its "]": while a
// ParenthesisIndex of the text is in scope, a search that does not end
// nearby is answered from it.
size_t FindClosingBracket(TextView text, size_t from);

// Index (from 0) one past the quoted unit whose opening character is at
// openIndex, by the rules of GetQuotedValue.
size_t QuotedUnitEnd(TextView text, size_t openIndex, char32_t open, char32_t close);

// The text is one literal in single or double quotes from end to end:
// "'it''s'" is, "'a' + 'b'" is not.
bool IsOneQuotedUnit(TextView text);

// The inside of such a literal, trimmed, its doubled quotes undone.
Text QuotedUnitValue(TextView text);

}  // namespace fendrake
