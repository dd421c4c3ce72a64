#pragma once
// The help project file, the start page with the files it needs, and the
// group pages that the contents' group nodes open.
#include "engine/model/TOCDataGroup.h"
#include "engine/model/TOCSections.h"
#include "fendrake/HTMLGenerator.h"

namespace fendrake {

// With CHMOutput: "<ProjectFile>.hhp" from the project template.
void WriteHHP(HTMLGenerator& generator);
// Where WriteHHP writes the help project: "<ProjectFile>.hhp" (trimmed) in
// the output folder.
platform::Text HelpProjectPath(HTMLGenerator& generator);

// With any output: "default.html", the style sheet and "doc.js"; with
// HTMLOutput also the contents images and the frameset "Brevam.htm". A
// missing style sheet, script or image is logged and reported to the host,
// and the step goes on.
void WriteDefault(HTMLGenerator& generator);

// The group pages of the custom (applies-to) groups.
void WriteAppliesTo(HTMLGenerator& generator);

// One group page per section, in collection order, under the section's
// page name (SectionPageName); group may be null (no entries anywhere).
void WriteAppliesToSection(HTMLGenerator& generator, const TOCSections& sections, const TOCDataGroup* group);

}  // namespace fendrake
