#pragma once
// The generator settings of an XML project file: the attributes of
// //Config/Settings and of its Drop element, read from the shared document.
#include <optional>

#include "engine/run/config/ResumeSteps.h"
#include "fendrake/HTMLGenerator.h"

namespace fendrake {

// Every setting in file order except Dialect (see OverrideDialect); a
// setting whose read fails is skipped and remembered in steps. A Boolean
// that is absent leaves its setting as it was. A relative SourcePath or
// DestinationPath is taken from fileFolder, the folder of the file, so that
// a project writes to one place wherever it is started.
void ApplyXMLProjectSettings(HTMLGenerator& generator, const Text& fileFolder, ResumeSteps& steps);

// A dialect code 1 to 4 (blanks around it allowed) becomes the engine
// dialect, with the colour tables that follow it; anything else is ignored
// (logged when it is not empty). The same dialect changes nothing.
void OverrideDialect(RunContext& run, const Text& value);

// A whole number, blanks around it allowed; nothing for any other text.
std::optional<int32_t> WholeNumber(const Text& text);

}  // namespace fendrake
