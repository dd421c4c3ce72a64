#pragma once
// The message text of a raise as the scanners store it, and the key a
// raised error is stored under.
#include "platform/Text.h"

namespace fendrake {

// One literal loses its quotes and its doubled quotes; literals joined by
// concatenation operators (op: "+" or "||") and nothing else become the
// text they make together. Another text that begins with a quote loses that
// quote and a closing one at its end, unless one of its operators lies
// inside a literal: then the text is an expression and is kept whole.
void StripLiteralQuotes(platform::Text& text, platform::TextView op);

// Raises that differ in number, severity or text are different errors, so
// each part is in the key (raises without text would otherwise all share
// the empty key).
platform::Text RaisedErrorKey(platform::TextView number, platform::TextView severity, platform::TextView text);

}  // namespace fendrake
