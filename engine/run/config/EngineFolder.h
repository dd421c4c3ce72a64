#pragma once
// The folder that holds the engine library: the installation folder of the
// templates, language files and colour tables.
#include "platform/Text.h"

namespace fendrake {

// The engine library's folder followed by a separator.
platform::Text EngineFolder();
// Tests point the engine at a copy of the installation; an empty text goes
// back to the library's own folder.
void SetEngineFolderForTests(const platform::Text& folder);

}  // namespace fendrake
