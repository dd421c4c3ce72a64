#pragma once
// The standard contents layout of the engine dialect: its groups become the
// standard sections (with their fixed entries), the twelve section titles
// follow the display texts it gives, and the style sheet turns it into the
// "toc" element of the XML output.
#include "engine/run/RunContext.h"

namespace fendrake {

// Empties the standard sections and reads them anew from the engine
// dialect's "Standard.xml"; a layout that cannot be read leaves them empty
// (logged). The custom sections are not touched.
void LoadStandardLayout(RunContext& run);

// title becomes the display text of the standard section under key when
// there is such a section and it has one; otherwise title stays.
void GetSectionTitle(const RunModel& model, Text& title, const Text& key);

// Each of the twelve titles from the section under its key.
void RefreshSectionTitles(RunModel& model);

}  // namespace fendrake
