#pragma once
// The one HTML escaper of every deliverable: the engine's pages and help
// files and the formatter's fragments turn characters into references
// through it, each with the character set its place needs.
#include "platform/Text.h"

namespace platform {

// The characters an escape turns into character references: "&" becomes
// "&amp;", "<" "&lt;", ">" "&gt;", the double quote "&quot;" and "'"
// "&#39;". With Controls, each control character (U+0000 to U+001F and
// U+007F) becomes a blank: the help compiler cuts a name at a NUL and its
// index with it. Every other character is kept.
struct HTMLEscapes {
  bool Ampersand = false;
  bool LessThan = false;
  bool GreaterThan = false;
  bool DoubleQuote = false;
  bool Apostrophe = false;
  bool Controls = false;
};

// All five: safe in element text and in attribute values quoted either way.
inline constexpr HTMLEscapes kEscapeAll{true, true, true, true, true};
// All five and the control characters: a name in the help project.
inline constexpr HTMLEscapes kEscapeHelpName{true, true, true, true, true, true};
// The quotes alone, for a text that is HTML already but goes into an
// attribute value.
inline constexpr HTMLEscapes kEscapeQuotes{false, false, false, true, true};

// The characters of the set as character references, in one pass, so an
// escape written in the text ("&lt;") shows as written.
Text EscapeHTML(TextView text, HTMLEscapes escapes = kEscapeAll);
// The same, appended to out: a page part built in one text takes no copy.
void AppendEscapedHTML(Text& out, TextView text, HTMLEscapes escapes = kEscapeAll);
// The reference the escaper writes for c, or "" when the set keeps c: for
// a writer that builds its output in a pass of its own.
TextView HTMLReference(char32_t c, HTMLEscapes escapes);

}  // namespace platform
