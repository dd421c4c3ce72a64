#pragma once
// How text from the model goes into a page. A name (object, section,
// project) is raw text: it is unmasked and then escaped exactly once, at the
// point where it is put into HTML text or an attribute value. Text that went
// through SectionSQLCode is HTML already, and so is help text that authors
// wrote as HTML; neither passes through here.
#include "platform/Text.h"

namespace fendrake {

// The characters an escape turns into character references: "&" becomes
// "&amp;", "<" "&lt;", ">" "&gt;", the double quote "&quot;" and "'"
// "&#39;". Every other character is kept.
struct HTMLEscapes {
  bool Ampersand = false;
  bool LessThan = false;
  bool GreaterThan = false;
  bool DoubleQuote = false;
  bool Apostrophe = false;
};

// All five: safe in element text and in attribute values quoted either way.
inline constexpr HTMLEscapes kEscapeAll{true, true, true, true, true};
// Text of an element (source turned into page text); quotes stay.
inline constexpr HTMLEscapes kEscapeMarkup{true, true, true, false, false};
// A contents entry's text, kept as the help project's readers have always
// read it: ">" stays.
inline constexpr HTMLEscapes kEscapeEntryText{true, true, false, true, true};
// The quotes alone, for a text that is HTML already but goes into an
// attribute value.
inline constexpr HTMLEscapes kEscapeQuotes{false, false, false, true, true};

// The one escaper of the engine: the characters of the set as character
// references, in one pass, so an escape written in the text ("&lt;") shows
// as written.
platform::Text EscapeHTML(platform::TextView text, HTMLEscapes escapes = kEscapeAll);
// The reference the escaper writes for c, or "" when the set keeps c: for
// a writer that builds its output in a pass of its own.
platform::TextView HTMLReference(char32_t c, HTMLEscapes escapes);

// Every mask of the parsers undone (quotes, comment markers, "[", keyword
// letters), in a name or a whole page.
platform::Text UnmaskedText(platform::TextView text);
// The same, in place (a whole page is not copied for it).
void UnmaskInPlace(platform::Text& text);

// A raw name as HTML: unmasked, then escaped.
platform::Text HTMLName(platform::TextView name);

// Text taken from SQL (a name that links nowhere, a default, a message) as
// page text: unmasked and made HTML by SectionSQLCode, so runs of blanks and
// line breaks stay visible.
platform::Text SQLTextAsHTML(platform::TextView text);

}  // namespace fendrake
