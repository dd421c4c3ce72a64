#include "engine/run/source/FolderListing.h"

#include <algorithm>

namespace fendrake {

FolderListing ListFolder(const std::filesystem::path& folder) {
  FolderListing out;
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec);
  if (ec) return out;
  out.Opened = true;
  for (const std::filesystem::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) break;
    std::error_code kind;
    if (it->is_directory(kind) && !it->is_symlink(kind)) {
      out.Folders.push_back(it->path());
    } else if (it->is_regular_file(kind)) {
      out.Files.push_back(it->path());
    }
  }
  std::sort(out.Folders.begin(), out.Folders.end());
  std::sort(out.Files.begin(), out.Files.end());
  return out;
}

}  // namespace fendrake
