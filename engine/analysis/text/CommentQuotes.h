#pragma once
// Before a source text is split and scanned, quote characters inside
// comments and comment markers inside string literals are masked, so that
// the splitter and the scanners see only real literals and real comments.
#include "fendrake/HTMLGeneratorEvents.h"
#include "platform/Text.h"

namespace fendrake {

using platform::Text;

// Masks in place; the length and every unmasked character stay. Progress
// goes to the events every 200 markers when a sink is given.
void HideQuotesInComments(Text& text, HTMLGeneratorEvents* events = nullptr);

}  // namespace fendrake
