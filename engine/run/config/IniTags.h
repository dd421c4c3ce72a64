#pragma once
// The tags of a project INI file. Tags stand anywhere in the text (usually
// inside SQL comments) and are found without regard to case; a tag's value
// is the rest of its line.
#include <cstddef>
#include <vector>

#include "engine/run/RunContext.h"

namespace fendrake {

// The value of every tag that pattern finds, in text order; a value starts
// nameLength characters into its match. Blanks around it are dropped and it
// ends before its line break; with keepCR the CR of a CR LF ending stays.
// A tag followed directly by its line break has an empty value.
std::vector<Text> IniTagValues(platform::TextView ini, platform::TextView pattern, size_t nameLength,
                               bool keepCR = false);

// "##PR", "##CO", "##CSSINCLUDE" and "##PPH": the project description, the
// copyright line, the style sheet and the project page header.
void ReadPageTags(RunContext& run, platform::TextView ini);

// "##AT" lines: level names joined by "^^", then a description. A new path
// becomes a custom section and a group of the custom contents layout; a
// path that is a custom or standard section already gets the description.
void ReadAppliesToTags(RunContext& run, platform::TextView ini);

// "##ATG" lines: a standard group, optionally a sub-group, and a
// description for it; a group that is not a standard section is ignored.
void ReadStandardGroupTags(RunContext& run, platform::TextView ini);

}  // namespace fendrake
