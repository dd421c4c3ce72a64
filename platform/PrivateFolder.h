#pragma once
// A folder only this user can enter, with an unpredictable name (mkdtemp,
// mode 0700) under the temporary folder, removed with everything in it
// when the object goes, also when a run fails. Removal does not follow
// links, so it never reaches outside the folder.
#include <filesystem>
#include <string>

namespace platform {

class PrivateFolder {
 public:
  // prefix: the start of the folder's name ("cartalune-sql-"). Raises
  // EngineError when no folder can be made.
  explicit PrivateFolder(const std::string& prefix);
  // The same inside parent instead of the temporary folder (so that what
  // is made there can be renamed into parent).
  PrivateFolder(const std::string& prefix, const std::filesystem::path& parent);
  ~PrivateFolder();
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // Removes the folder now; false when something could not be removed.
  bool Remove();

 private:
  std::filesystem::path path_;
};

}  // namespace platform
