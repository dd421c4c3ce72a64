#pragma once
// Word and phrase scanners: the first unit of a text, the leading name
// phrase after a keyword, the trailing unit of a text and the dotted
// identifier at the head of a text. They work on masked text and return
// masked text; a text that yields nothing writes a level-0 line naming the
// object being parsed.
#include "platform/Text.h"

namespace fendrake {

using platform::Text;
using platform::TextView;

// The first unit: a quoted unit, a bracketed name, a parenthesised group
// (with its parentheses), N'...', "::" and the unit after it, or a word
// ending before a blank or (when not first) "[", "(", a quote, "+@" or "=".
Text GetSoloWord(TextView text, bool lowerCase, TextView objectName);
// As GetSoloWord, but quoted or bracketed parts joined by "." stay one
// phrase, "(" gives the group's contents, and "=" does not end a word.
Text GetStartPhrase(TextView text, TextView objectName);
// The trailing unit: the last quoted or bracketed unit, or the last word.
Text GetEndPhrase(TextView text, TextView objectName);
// The dotted identifier at the head of the text without blanks around its
// dots; span receives it as written. A following argument list belongs to
// neither.
Text GetIdentifer(TextView text, Text& span, TextView objectName);

}  // namespace fendrake
