#pragma once
// The new contents of a file, written into a new file beside it and renamed
// over it once complete. A link at the file's place is replaced, never
// written through, so no output reaches outside its folder; and until the
// rename the file keeps its previous contents, also when the writer fails
// or the run is interrupted.
#include <filesystem>
#include <string_view>

namespace platform {

class FileReplacement {
 public:
  // Creates the new file (mode 0666 less the umask) in the target's folder.
  explicit FileReplacement(const std::filesystem::path& target);
  // Removes the new file unless it was committed.
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // False once anything has failed.
  bool Good() const { return error_ == 0; }
  // The errno of the first failure, 0 when none.
  int Error() const { return error_; }

  bool Write(std::string_view bytes);
  // Closes the new file and renames it over the target; false (the target
  // left as it was) when anything failed.
  bool Commit();

  const std::filesystem::path& TemporaryPath() const { return temporary_; }

 private:
  void Fail(int error);

  std::filesystem::path target_;
  std::filesystem::path temporary_;
  int fd_ = -1;
  int error_ = 0;
  bool committed_ = false;
};

}  // namespace platform
