#pragma once
// Stores a new content for one file of a compiled help file, uncompressed,
// in place of its compressed content: the bytes are put at the file's end,
// the directory entry points at them and the header states the new length.
// The compressed section is not touched, so nothing but that one entry and
// the header's length changes. A help file whose container is not as the
// help compiler writes it, or whose directory has no room for the longer
// entry, is not changed.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace fendrake {

class CompiledHelpFile {
 public:
  explicit CompiledHelpFile(std::filesystem::path path) : path_(std::move(path)) {}

  // name: as the directory spells it ("/$FIftiMain"). False, with why set,
  // when the file was not changed; a failed write part way puts back what
  // was there.
  bool StoreUncompressed(std::string_view name, std::string_view bytes, std::string& why);

  // Puts back the file as it was before the last StoreUncompressed that
  // changed it. False when that fails too.
  bool Restore();

 private:
  std::filesystem::path path_;
  // What StoreUncompressed overwrote, and the length the file had.
  std::string savedChunk_;
  std::uint64_t savedChunkAt_ = 0;
  std::string savedLength_;
  std::uint64_t savedLengthAt_ = 0;
  std::uint64_t savedSize_ = 0;
  bool changed_ = false;
};

}  // namespace fendrake
