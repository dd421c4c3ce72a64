#pragma once
// The XML project file: page texts, the project's own contents groups,
// changes to the standard groups and their placement, extra help-index
// entries, and settings that override those the client set.
#include "fendrake/HTMLGenerator.h"

namespace fendrake {

// configFile is relative to SourcePath. Raises nothing: a file that does
// not load is reported to the host (the standard layout is still read), a
// setting that fails is skipped and the rest still apply, and such
// failures are reported once at the end.
void ProcessXMLIni(HTMLGenerator& generator, const Text& configFile);

// Applies the file's Dialect on its own, so that the language file and the
// layouts can follow it. A file that does not load changes nothing.
void ApplyXMLProjectDialect(HTMLGenerator& generator, const Text& configFile);

}  // namespace fendrake
