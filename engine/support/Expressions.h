#pragma once
// The expression scanner: the parsers walk a batch from left to right and
// at each step ask for the next expression, one operand with everything
// joined to it by operators, dots, an argument list or a CASE ... END block.
// The result is always the exact leading part of the text given, so the
// caller continues after its length.
#include <cstddef>

#include "platform/Text.h"

namespace fendrake {

using platform::Text;
using platform::TextView;

// True when the text begins with an operator that continues an expression:
// "(", "+", "-", "/", "*", "&", "%" not followed by "=", or "|", "^", "~"
// not followed by another operator character. Comparison operators end an
// expression, and so does an operator directly followed by "=": that is a
// compound assignment (SET @n += 1, SELECT @d *= -1) or the old outer join.
bool StartsWithOperator(TextView text);

// The length of the assignment operator at the head of the text: 1 for
// "=", 2 for a compound one ("+=", "-=", "*=", "/=", "%=", "&=", "|=",
// "^="), 0 when none stands there. Only where an assignment may stand (an
// item of a select list or of a SET list) does "*=" assign rather than join.
size_t AssignmentOperatorLength(TextView text);

// The expression at the head of the text (read from its first character).
// endPos receives the position (from 1) just past the expression. A text
// that yields nothing writes a level-0 line naming the object.
Text GetExpression(TextView text, TextView objectName, size_t& endPos, bool nested = false);
Text GetExpression(TextView text, TextView objectName);
// The same as a length, for callers that only continue after it.
size_t GetExpressionLength(TextView text, TextView objectName);

// The text follows a CASE keyword (or starts with one). offset receives the
// position (from 1) just after the END that closes the block and is left
// unchanged when there is none. With check set, the result tells whether
// what follows that END looks like the end of an expression.
bool OffsetForCase(TextView text, bool check, TextView objectName, size_t& offset);

}  // namespace fendrake
