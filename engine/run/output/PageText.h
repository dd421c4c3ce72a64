#pragma once
// How model text goes into a page. A raw name (of an object, a section, the
// project) may still carry the parser's masks and may hold "<", "&" or
// quotes: it is unmasked and escaped exactly once, where it is inserted,
// whether into element text or into an attribute. Help text that authors
// wrote as HTML, and source that SectionSQLCode has turned into HTML, go in
// unchanged.
#include "platform/Text.h"

namespace fendrake {

// "&" first, then "<", ">", the double quote and "'", so the text is safe in
// element text and in attributes quoted either way.
platform::Text EscapeHtml(platform::TextView text);

// The parser's masks undone (quotes, comment markers, "[", keyword
// letters), in a name or a whole page.
platform::Text Unmasked(platform::TextView rawName);

// A raw name for a page: unmasked, then escaped.
platform::Text HtmlName(platform::TextView rawName);

// An author's description for a page: every carriage return and line feed
// pair becomes "<br/>"; the rest is the author's HTML.
platform::Text DescriptionHtml(platform::TextView description);

}  // namespace fendrake
