#pragma once
// The names in a folder that begin with a prefix: what a step left of its
// own making (".cartalune" temporary files and folders).
#include <filesystem>
#include <string>
#include <vector>

inline std::vector<std::string> NamesStartingWith(const std::filesystem::path& folder, const std::string& prefix) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) == 0) names.push_back(name);
  }
  return names;
}
