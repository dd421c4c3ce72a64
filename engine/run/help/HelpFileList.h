#pragma once
// The files section of a written help project, completed with every file
// the run wrote for the help file, so that the compiler need not find them
// by following the pages' links (minutes for a few hundred pages, and pages
// it reaches twice are stored twice).
#include <vector>

#include "platform/Text.h"

namespace fendrake {

// Appends to the project file at projectPath (its files section is the
// last one) each of files it does not list yet. False when the project
// cannot be read or written, or when files is empty: the compiler must then
// follow the links itself.
bool CompleteHelpFileList(const platform::Text& projectPath, const std::vector<platform::Text>& files);

}  // namespace fendrake
