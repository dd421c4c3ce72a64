#pragma once
// The new contents of a file, written into a new file beside it and renamed
// over it once complete. A link at the file's place is replaced, never
// written through, so no output reaches outside its folder; and until the
// rename the file keeps its previous contents, also when the writer fails
// or the run is interrupted. A file whose new contents equal the old is
// left as it stands (unless it has another name too): a run over the folder
// of an earlier one replaces only the pages that changed, where replacing a
// file costs ten times writing a new one.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace platform {

class FileReplacement {
 public:
  // Creates the new file (mode 0666 less the umask) in the target's folder;
  // while the bytes written equal the existing file's first bytes, it is
  // not created yet. A writer that knows the size of the whole contents
  // gives it: an existing file of another size is then not read.
  explicit FileReplacement(const std::filesystem::path& target, std::optional<std::uint64_t> size = std::nullopt);
  // For contents that another program writes to TemporaryPath(): the new
  // file is always made beside the target under a scratch name (never in
  // the target's place, never compared), so a writer that is ended leaves
  // nothing in the target's place.
  struct Beside {};
  FileReplacement(const std::filesystem::path& target, Beside);
  // Removes the new file unless it was committed.
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // False once anything has failed.
  bool Good() const { return error_ == 0; }
  // The errno of the first failure, 0 when none.
  int Error() const { return error_; }

  bool Write(std::string_view bytes);
  // Closes the new file and renames it over the target (nothing to do when
  // the bytes equal the existing file's); false (the target left as it
  // was) when anything failed.
  bool Commit();

  // Empty while no new file is needed (never with Beside, unless it
  // could not be made).
  const std::filesystem::path& TemporaryPath() const { return temporary_; }

 private:
  void Fail(int error);
  // Keeps the existing regular file open for comparing; false for anything
  // else in the target's place (a link, a folder), one that cannot be read,
  // one with more than one name and one that is not of the given size.
  bool OpenExisting(std::optional<std::uint64_t> size);
  // Nothing while bytes agree with the existing file, else all of them
  // (the new file then started).
  std::string_view Unmatched(std::string_view bytes);
  // Writes bytes to the new file.
  bool WriteNew(std::string_view bytes);
  // The bytes stopped agreeing: the new file beside the target, holding the
  // part that agreed.
  void StartNewFile();

  std::filesystem::path target_;
  std::filesystem::path temporary_;
  int fd_ = -1;
  // The existing file, while every byte written so far equals its own.
  int existing_ = -1;
  std::uint64_t existingSize_ = 0;
  std::uint64_t matched_ = 0;
  int error_ = 0;
  bool committed_ = false;
};

}  // namespace platform
