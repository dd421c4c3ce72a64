#pragma once
// Shaping of a column list's text before it is cut into items: decimal
// precisions kept whole, line breaks made blanks, a blank between ")" and a
// word that follows it; and the views of a definition that the keyword
// searches need (what lies outside parentheses and string literals, a
// default without its outer parentheses).
#include "platform/Text.h"

namespace fendrake {

using platform::Text;
using platform::TextView;

// The comma of a precision such as (10,2) becomes a placeholder of its own,
// so that the list is not split there; RestorePrecisions turns it back.
Text ProtectPrecisions(TextView text);
Text RestorePrecisions(TextView text);

// Every line break (CR LF, CR or LF) becomes one blank, and a ")" directly
// followed by a word character gets a blank after it, outside string
// literals only: «decimal(10,2)NOT NULL» splits, «DEFAULT ('(none)')» stays.
Text SpreadListText(TextView text);

// The text with what lies inside parentheses and string literals replaced
// by blanks (the brackets and quotes stay); positions hold in the original.
Text OutsideParensAndLiterals(TextView text);
// The same for string literals only.
Text OutsideLiterals(TextView text);

// One pair of outer parentheses taken off, when the first "(" closes at the
// very end: «((0))» gives «(0)», «(getdate())» gives «getdate()»;
// «getdate()» and «0» stay as they are.
Text StripOuterParens(TextView value);

}  // namespace fendrake
