#pragma once
// One folder's entries as every walk over source folders takes them: sorted
// by name, sub-folders without folder links (a link back up would loop), and
// the regular files.
#include <filesystem>
#include <vector>

namespace fendrake {

struct FolderListing {
  bool Opened = false;  // false when the folder could not be read
  std::vector<std::filesystem::path> Folders;
  std::vector<std::filesystem::path> Files;
};

FolderListing ListFolder(const std::filesystem::path& folder);

}  // namespace fendrake
