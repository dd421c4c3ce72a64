/*
 * Creates folder paths on disk through std::filesystem.
 */
#include "engine/support/Folders.h"

#include <filesystem>
#include <system_error>

#include "platform/Paths.h"

namespace fendrake {

void CreateFolders(platform::TextView folderPath) {
  // Selects the overload that stores failures here instead of throwing filesystem_error.
  std::error_code ignored;
  std::filesystem::create_directories(platform::MapPath(folderPath), ignored);
}

}  // namespace fendrake
