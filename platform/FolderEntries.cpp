#include "platform/FolderEntries.h"

#include <dirent.h>

#include <memory>

namespace platform {

void ForEachFolderEntry(const std::filesystem::path& folder, const std::function<void(std::string_view)>& take) {
  struct Closer {
    void operator()(DIR* dir) const { closedir(dir); }
  };
  const std::unique_ptr<DIR, Closer> dir(opendir(folder.c_str()));
  if (!dir) return;
  while (const dirent* entry = readdir(dir.get())) {
    const std::string_view name(entry->d_name);
    if (name != "." && name != "..") take(name);
  }
}

}  // namespace platform
