#pragma once
// The names already in an output folder by their case-insensitive spelling,
// read once for all group pages: names in a compiled help file ignore case,
// so a page is written under every other spelling of its name found there
// too. A large project's folder holds tens of thousands of pages, so the
// listing keeps each name once, as the bytes on disk, in one block.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Text.h"

namespace fendrake {

class FolderSpellings {
 public:
  // The other spellings of the page at path, as paths; the page's own name
  // is then known as well.
  std::vector<platform::Text> OthersOf(const platform::Text& path);

 private:
  struct Spelling {
    std::string Name;
    platform::Text Path;
  };
  struct Listing {
    std::filesystem::path Folder;
    // The names found when the folder was read, ordered by lower-case
    // spelling: (offset, length) into Bytes.
    std::string Bytes;
    std::vector<std::pair<uint32_t, uint32_t>> Names;
    // The pages written since, by lower-case spelling.
    std::map<std::string, std::vector<Spelling>> Added;

    std::string_view NameAt(const std::pair<uint32_t, uint32_t>& at) const {
      return std::string_view(Bytes).substr(at.first, at.second);
    }
  };

  Listing& Folder(const std::filesystem::path& folder);
  static Listing Read(const std::filesystem::path& folder);

  std::map<std::filesystem::path, Listing> folders_;
};

}  // namespace fendrake
