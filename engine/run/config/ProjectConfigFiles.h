#pragma once
// Where a run's configuration comes from: the dialect's folder of the
// installation templates, the project's own files in the source folder,
// the formatter's language captions, and the XML helpers pointed at this
// run's installation.
#include <cstdint>
#include <optional>

#include "engine/run/RunContext.h"

namespace fendrake {

// "tsql" (dialects 1, 4 and any other), "firebird" (2), "asa" (3).
Text DialectTemplateFolder(int32_t dialect);
// "Templates\1033\", the engine dialect's folder, "\" and name.
Text DialectTemplateName(const Text& name);

// SourcePath, "\" and name.
Text SourceFilePath(const RunContext& run, const Text& name);
bool SourceFileExists(const RunContext& run, const Text& name);

// A whole text file, decoded by the text rule (platform/TextDecoding.h),
// whose guesses and replacements are logged; nothing when it cannot be
// read, is no text (logged) or is too large to be a configuration file.
std::optional<Text> ReadConfigurationText(const Text& path);

// Hands a language-file text to the formatter. A failure is logged and
// leaves the captions as far as they got.
void ApplyLanguageText(RunContext& run, const Text& text);

// Style sheets are read from this run's installation folder and documents
// are made by the DOM the run chose.
void PrepareXMLHelpers(const RunContext& run);

}  // namespace fendrake
