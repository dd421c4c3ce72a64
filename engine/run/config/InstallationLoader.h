#pragma once
// Reads the installation's fixed texts into a run: the page and help
// templates, the frameset, and the keyword-colour tables (the base set,
// and the set of the dialect's colour folder on top of it).
#include <cstdint>
#include <optional>
#include <string>

#include "engine/run/RunContext.h"

namespace fendrake {

// SystemRoot becomes the engine's folder; then the templates, the frameset
// and the colour tables are read. A missing file is reported to the host
// and the remaining files are still read.
void LoadTemplates(RunContext& run);

// The whole text of an installation file, decoded from base16 when hex is
// set; empty (and InitOK False) when the file cannot be read.
Text ReadTemplateFile(RunContext& run, const Text& name, bool hex);

// Reads an installation file in the Attributes text form into list,
// replacing or appending. A missing file leaves the list as it was; only a
// missing base file (replace) is reported.
void ReadConfigListFile(RunContext& run, const Text& name, Attributes& list, bool replace);

// The five colour tables from the installation folder (folder empty) or
// from its "Templates\Color\<folder>\".
void LoadColourTables(RunContext& run, const Text& folder, bool append);

// The base colour tables, then those of the engine dialect's colour folder
// on top.
void LoadDialectColourTables(RunContext& run);

// The bytes of a file the engine reads whole (an engine path text; names
// are looked up without regard to case when the exact one is missing).
// Nothing when it cannot be read, or (logged) when it is too large to be a
// configuration file.
std::optional<std::string> ReadConfigurationBytes(const Text& path);

// The colour folder of a dialect: "FireBird", "ASA", "SQL2005", or empty.
Text ColourFolderOf(int32_t dialect);

// "##CompiledOn" in page templates becomes this text.
Text CompiledOnText(const Text& caption);

}  // namespace fendrake
