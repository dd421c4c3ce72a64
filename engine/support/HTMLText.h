#pragma once
// How text from the model goes into a page. A name (object, section,
// project) is raw text: it is unmasked and then escaped exactly once, at the
// point where it is put into HTML text or an attribute value. Text that went
// through SectionSQLCode is HTML already, and so is help text that authors
// wrote as HTML; neither passes through here.
#include "platform/Text.h"

namespace fendrake {

// "&", "<", ">", '"' and "'" as character references, so the result is safe
// in element text and in attribute values quoted either way.
platform::Text EscapeHTML(platform::TextView text);

// Every mask of the parsers undone (quotes, comment markers, "[", keyword
// letters), in a name or a whole page.
platform::Text UnmaskedText(platform::TextView text);

// A raw name as HTML: unmasked, then escaped.
platform::Text HTMLName(platform::TextView name);

// Text taken from SQL (a name that links nowhere, a default, a message) as
// page text: unmasked and made HTML by SectionSQLCode, so runs of blanks and
// line breaks stay visible.
platform::Text SQLTextAsHTML(platform::TextView text);

}  // namespace fendrake
