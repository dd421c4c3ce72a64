#pragma once
// A file opened for reading only when it is a regular file. A device, a
// FIFO, a socket or a folder (also reached through a link) is refused
// before a byte is read, and opening never blocks, so a link to /dev/zero
// or a FIFO among the inputs cannot fill memory or hang the run.
#include <cstdint>
#include <filesystem>
#include <string>

namespace platform {

class RegularFile {
 public:
  explicit RegularFile(const std::filesystem::path& path);
  ~RegularFile();
  RegularFile(const RegularFile&) = delete;
  RegularFile& operator=(const RegularFile&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  // Why it is not open: the system's text ("No such file or directory",
  // "Permission denied") or kNotRegular.
  const std::string& Error() const { return error_; }
  // The path exists but names no regular file.
  bool NotRegular() const { return notRegular_; }
  // No file or folder of that name.
  bool Missing() const { return missing_; }
  std::uintmax_t Size() const { return size_; }

  // Up to size bytes into buffer; 0 at the end, -1 on an error (Error()
  // then says which).
  long Read(char* buffer, std::size_t size);

  static constexpr char kNotRegular[] = "It is not a regular file";

 private:
  void Fail(int error);

  int fd_ = -1;
  std::uintmax_t size_ = 0;
  std::string error_;
  bool notRegular_ = false;
  bool missing_ = false;
};

}  // namespace platform
