#pragma once
// A cross-reference list as a section of a page.
#include "platform/Text.h"

namespace fendrake {

class HTMLGenerator;
class LinkDetails;

// The list sorted by key (it stays sorted) under its caption: one row per
// entry with its link and description; "" for an empty list.
platform::Text HTMLString(HTMLGenerator& generator, LinkDetails& list, platform::TextView sectionCaption,
                          platform::TextView columnCaption, bool fullWidth);

}  // namespace fendrake
