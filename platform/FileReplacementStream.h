#pragma once
// An output stream whose bytes replace a file (FileReplacement) once
// Commit is called: for writers that take a std::ostream.
#include <array>
#include <filesystem>
#include <ostream>
#include <streambuf>

#include "platform/FileReplacement.h"

namespace platform {

class FileReplacementStream : public std::ostream {
 public:
  explicit FileReplacementStream(const std::filesystem::path& target);
  // Writes what is buffered and renames the file into place; false when
  // anything failed (the file then keeps its previous contents).
  bool Commit();
  // The errno of the first failure, 0 when none.
  int Error() const { return file_.Error(); }

 private:
  class Buffer : public std::streambuf {
   public:
    explicit Buffer(FileReplacement& file);
    bool Flush();

   protected:
    int_type overflow(int_type c) override;
    int sync() override;
    // A piece as long as the buffer goes to the file from where it is.
    std::streamsize xsputn(const char_type* bytes, std::streamsize count) override;

   private:
    FileReplacement& file_;
    std::array<char, 32768> bytes_{};
  };

  FileReplacement file_;
  Buffer buffer_;
};

}  // namespace platform
