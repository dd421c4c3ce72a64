#pragma once
// The attributes of the tags in a markup section that ColorCodeHTML has
// marked: names red, values with their equals sign and quotes blue. A value
// that the section's end cut short is handed on as Continuation (its quote,
// or "=" after a bare equals sign), and a section that continues a tag
// starts with the rest of that value.
#include "engine/support/ColouredText.h"
#include "platform/Text.h"

namespace fendrake {

// continuesTag: the section goes on with a tag that an earlier section
// opened (it has an OpeningBlock); its text before the first tag is then
// the rest of that tag and is coloured as attributes too. context: the
// state the earlier section ended in (a quote, "=", or anything else).
ColouredText ColorCodeHTMLAttributes(platform::TextView text, platform::TextView context, bool continuesTag);

// One segment (about one tag): every attribute outside the blue stretches
// already there. continuation is set when a value runs to the segment's
// end. Never fails: on any failure the segment comes back unchanged.
platform::Text AddAttributeColors(platform::TextView segment, platform::Text& continuation);

}  // namespace fendrake
