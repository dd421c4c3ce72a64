#pragma once
// The help tags that concern an object as a whole: the override marker
// ("##OV", undone by "##NOV"), the applies-to groups ("##AT") and the page
// header ("##PH" lines or a "##PH_BEGIN" ... "##PH_END" block).
#include <cstdint>

#include "engine/analysis/ParseContext.h"

namespace fendrake {

// Whether the author's tags override the parser's own analysis.
bool OverrideMarker(TextView text, bool forceOverride);

// Files the named object under the custom section of every "##AT" line.
void AddAppliesToHelp(const ParseContext& ctx, TextView comments, TextView name, int32_t objectType,
                      int32_t iconIndex, TextView pageKey);

// The object's page header: its "##PH" lines, else its block, else the
// current header, else the project's header.
Text GetPageHeaderHelp(const ParseContext& ctx, TextView comments, TextView currentHeader);

// The text of one tag line: what follows the tag up to the end of its line
// (or of its comment), trimmed; empty when nothing follows on that line.
Text TagLineText(TextView comments, size_t afterTag);

}  // namespace fendrake
