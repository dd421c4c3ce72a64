/*
 * Finds the installation folder by asking the dynamic loader which file this code was loaded from,
 * unless an override is set.
 */
#include "engine/run/config/EngineFolder.h"

#include <dlfcn.h>

#include <filesystem>

#include "platform/Paths.h"

namespace fendrake {
namespace {

platform::Text& FolderOverride() {
  static platform::Text folder;
  return folder;
}

platform::Text WithSeparator(platform::Text folder) {
  // An empty folder stays empty, because a lone "/" would name the file system's root.
  if (!folder.empty() && folder.back() != U'/' && folder.back() != U'\\') folder += U'/';
  return folder;
}

}  // namespace

platform::Text EngineFolder() {
  if (!FolderOverride().empty()) return WithSeparator(FolderOverride());
  Dl_info info{};
  // Without a library name the result is empty, and LoadTemplates then reads nothing.
  if (dladdr(reinterpret_cast<void*>(&EngineFolder), &info) == 0 || info.dli_fname == nullptr) {
    return {};
  }
  std::error_code ec;
  const auto library = std::filesystem::weakly_canonical(info.dli_fname, ec);
  return WithSeparator(platform::PathText(library.parent_path()));
}

void SetEngineFolderForTests(const platform::Text& folder) { FolderOverride() = folder; }

}  // namespace fendrake
