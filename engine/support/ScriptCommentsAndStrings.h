#pragma once
// Comments and string literals of client or server script (JScript or
// VBScript) inside a markup block: each is wrapped in its colour markers
// (comments codes 226 and 227, strings codes 228 and 229), loses the keyword
// markers inside it and has the characters that could be taken for further
// delimiters masked. The text may continue a comment or string that an
// earlier section left open (context), and the state reached at its end is
// handed on as Continuation.
#include <cstddef>

#include "engine/support/ColouredText.h"
#include "platform/Text.h"

namespace fendrake {

// context: "/*" (JScript block comment), a text beginning "//" (line
// comment), "'" (JScript single-quoted string), the double quote, code 170
// (generated markup); anything else starts outside every construct.
ColouredText ColorCodeComments(platform::TextView text, bool isVBScript, platform::TextView context);

struct SingleLineComment {
  platform::Text Wrapped;  // the comment, masked and wrapped
  size_t End = 0;          // one past the comment in the text
  bool RanToEnd = false;   // no line break ended it
};

// The JScript line comment from start through the first line feed or
// carriage return after it, or to the end of the text.
SingleLineComment ColorCodeSingleLineJScriptComment(platform::TextView text, size_t start);

// True when the marker occurs in the text after its last line feed (or
// anywhere, when it has none). Unlike the SQL scanners' test, which looks
// for "--" from the first line feed on, this one looks at the last line.
bool IsInSingleLineComment(platform::TextView text, platform::TextView marker);

}  // namespace fendrake
