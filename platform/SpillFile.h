#pragma once
// A scratch file without a name in a given folder: bytes appended while a
// run goes on and read back at its end, so that a large output assembled
// last need not wait in memory. Having no name, the file goes when the
// object closes it or the process ends, and a run that stops leaves
// nothing behind.
#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/Text.h"

namespace platform {

class SpillFile {
 public:
  // Raises EngineError 75 naming the folder when no file can be made there.
  explicit SpillFile(TextView folder);
  ~SpillFile();
  SpillFile(const SpillFile&) = delete;
  SpillFile& operator=(const SpillFile&) = delete;

  // Appends the bytes and returns where they begin. Raises EngineError 75
  // when they cannot all be written (the disk is full); the file then ends
  // where it ended before.
  uint64_t Append(std::string_view bytes);
  // Hands the length bytes from offset to sink, in pieces of at most 64 KB.
  // Raises EngineError 75 when they cannot be read.
  void Read(uint64_t offset, uint64_t length, const std::function<void(std::string_view)>& sink) const;
  uint64_t Size() const { return size_; }

 private:
  [[noreturn]] void Fail(const char* what) const;

  int fd_ = -1;
  uint64_t size_ = 0;
  Text folder_;
};

}  // namespace platform
