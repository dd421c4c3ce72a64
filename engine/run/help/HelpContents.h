#pragma once
// The contents file of the help project: a sitemap built from the run's
// two contents models (the standard groups and the project's custom
// groups), put into the contents template.
#include <vector>

#include "engine/model/TOCDataGroup.h"
#include "engine/model/TOCSection.h"
#include "fendrake/HTMLGenerator.h"

namespace fendrake {

// Writes "<ProjectFile>.hhc" (with CHMOutput), has the group pages of the
// standard groups written, and hands the sitemap to the HTML contents page
// (with HTMLOutput). Errors are logged and raised.
void WriteHHC(HTMLGenerator& generator);

// The sitemap of one model. Sections are visited in the given order; a
// section's nested groups come before its own entries. With a subordinate
// key, the inserted text is placed in that group.
platform::Text WriteHHCSection(const std::vector<TOCSectionPtr>& sections, const TOCDataGroup& group,
                               const platform::Text& inserted, const platform::Text& subordinateKey);

}  // namespace fendrake
