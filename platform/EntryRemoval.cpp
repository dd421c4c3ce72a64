#include "platform/EntryRemoval.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

namespace {

// Deeper than any folder a run makes for scratch; a planted deeper tree
// must not exhaust the stack.
constexpr int kMaxDepth = 32;

// Adds the names in the open folder (which stays open); false when it
// cannot be read.
bool ReadNames(int folderFd, std::vector<std::string>& names) {
  const int listing = ::dup(folderFd);
  if (listing < 0) return false;
  DIR* dir = ::fdopendir(listing);
  if (dir == nullptr) {
    ::close(listing);
    return false;
  }
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  ::closedir(dir);
  return true;
}

bool RemoveAt(int folderFd, const std::string& name, int depth) {
  if (::unlinkat(folderFd, name.c_str(), 0) == 0 || errno == ENOENT) return true;
  if (errno != EISDIR || depth >= kMaxDepth) return false;
  const int inner = ::openat(folderFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (inner < 0) return false;
  std::vector<std::string> names;
  bool whole = ReadNames(inner, names);
  for (const std::string& child : names) whole = RemoveAt(inner, child, depth + 1) && whole;
  ::close(inner);
  return whole && ::unlinkat(folderFd, name.c_str(), AT_REMOVEDIR) == 0;
}

}  // namespace

std::vector<std::string> RemoveEntriesStartingWith(const std::filesystem::path& folder, std::string_view prefix) {
  std::vector<std::string> removed;
  const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd < 0) return removed;
  std::vector<std::string> names;
  ReadNames(folderFd, names);
  for (const std::string& name : names) {
    if (name.compare(0, prefix.size(), prefix) == 0 && RemoveAt(folderFd, name, 0)) removed.push_back(name);
  }
  ::close(folderFd);
  return removed;
}

}  // namespace platform
