#pragma once
// Removing entries from a folder that others may write into as well: a link
// is removed itself, a folder with all it holds, and nothing is reached
// through a link, also one that takes a folder's place while the removal
// runs (every step works on an open folder, never on a path).
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Removes every entry of folder whose name begins with prefix; the names
// of those removed whole. A tree deeper than a scratch folder ever is stays.
std::vector<std::string> RemoveEntriesStartingWith(const std::filesystem::path& folder, std::string_view prefix);

}  // namespace platform
