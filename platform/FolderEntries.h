#pragma once
// The names in a folder as the system lists them. A folder of many
// thousand pages is read without a path object made for each entry.
#include <filesystem>
#include <functional>
#include <string_view>

namespace platform {

// Hands each entry's name (not "." or "..") to take, in the order the
// system lists them; nothing when the folder cannot be read, and no more
// once reading it fails.
void ForEachFolderEntry(const std::filesystem::path& folder, const std::function<void(std::string_view)>& take);

}  // namespace platform
