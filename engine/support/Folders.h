#pragma once
// Creation of a folder path.
#include "platform/Text.h"

namespace fendrake {

// Creates every missing folder along the path; a folder that cannot be
// created is left out silently, as the callers check the result themselves.
void CreateFolders(platform::TextView folderPath);

}  // namespace fendrake
