#pragma once
// The names already in an output folder by their case-insensitive spelling,
// read once for all group pages: names in a compiled help file ignore case,
// so a page is written under every other spelling of its name found there
// too. A large project's folder holds tens of thousands of pages, so the
// listing keeps only the names that end as the pages asked about do (in
// any case), each once, as the bytes on disk, in one block.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Text.h"

namespace fendrake {

class FolderSpellings {
 public:
  // Every page asked about ends with suffix (ASCII; "" for any page).
  explicit FolderSpellings(std::string suffix) : suffix_(std::move(suffix)) {}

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
  Listing Read(const std::filesystem::path& folder) const;
  bool MayBeAsked(std::string_view name) const;

  std::string suffix_;
  std::map<std::filesystem::path, Listing> folders_;
};

}  // namespace fendrake
