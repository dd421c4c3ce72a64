/*
 * Answers, for a page path, which differently cased names share its folder. The first question
 * about a folder reads and sorts its matching names; later ones search that kept listing, so files
 * that appear on disk afterwards are not seen. Names asked about but not found there are
 * remembered beside it, so each answer depends on the calls before it.
 */
#include "engine/run/help/FolderSpellings.h"

#include <algorithm>

#include "platform/FolderEntries.h"
#include "platform/Paths.h"
#include "platform/Text.h"

namespace fendrake {

namespace fs = std::filesystem;
using platform::Text;

namespace {

// Only ASCII letters fold, as the help file's names do.
using platform::AsciiLowerByte;

std::string LowerBytes(std::string_view name) {
  std::string lowered(name);
  std::transform(lowered.begin(), lowered.end(), lowered.begin(), AsciiLowerByte);
  return lowered;
}

bool LessNoCase(std::string_view a, std::string_view b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char x, char y) { return AsciiLowerByte(x) < AsciiLowerByte(y); });
}

}  // namespace

std::vector<Text> FolderSpellings::OthersOf(const Text& path) {
  const fs::path file = platform::MapPath(path);
  const std::string name = file.filename().string();
  Listing& listing = Folder(file.parent_path());
  std::vector<Text> others;
  bool known = false;
  const auto [first, last] = std::equal_range(
      listing.Names.begin(), listing.Names.end(), name,
      [&listing](const auto& a, const auto& b) {
        // equal_range calls this with the searched name on either side; the string argument shows
        // which side it is.
        if constexpr (std::is_same_v<std::decay_t<decltype(a)>, std::string>) {
          return LessNoCase(a, listing.NameAt(b));
        } else {
          return LessNoCase(listing.NameAt(a), b);
        }
      });
  for (auto at = first; at != last; ++at) {
    const std::string_view other = listing.NameAt(*at);
    if (other == name) {
      known = true;
    } else {
      others.push_back(platform::PathText(listing.Folder / fs::path(std::string(other))));
    }
  }
  auto& added = listing.Added[LowerBytes(name)];
  for (const Spelling& other : added) {
    if (other.Name != name) others.push_back(other.Path);
    known = known || other.Name == name;
  }
  // Only a name in neither list is added, so no spelling is returned twice. With "Page.htm" on
  // disk, asking for "page.htm" returns the first and adds the second; "PAGE.htm" then gets both.
  if (!known) added.push_back({name, path});
  return others;
}

FolderSpellings::Listing& FolderSpellings::Folder(const fs::path& folder) {
  const auto known = folders_.find(folder);
  if (known != folders_.end()) return known->second;
  // Map nodes stay put, so the returned reference survives later insertions.
  return folders_.emplace(folder, Read(folder)).first->second;
}

bool FolderSpellings::MayBeAsked(std::string_view name) const {
  // Keeps the subtraction below from wrapping around.
  if (name.size() < suffix_.size()) return false;
  return platform::EqualsNoCaseUtf8(name.substr(name.size() - suffix_.size()), suffix_);
}

FolderSpellings::Listing FolderSpellings::Read(const fs::path& folder) const {
  Listing listing;
  listing.Folder = folder;
  platform::ForEachFolderEntry(folder, [this, &listing](std::string_view name) {
    if (!MayBeAsked(name)) return;
    // The offset is the block's size before the name is appended. Offsets stay valid when the
    // growing block moves; views would not.
    listing.Names.emplace_back(static_cast<uint32_t>(listing.Bytes.size()), static_cast<uint32_t>(name.size()));
    listing.Bytes += name;
  });
  // Must use the same order as the search in OthersOf.
  std::stable_sort(listing.Names.begin(), listing.Names.end(),
                   [&listing](const auto& a, const auto& b) { return LessNoCase(listing.NameAt(a), listing.NameAt(b)); });
  listing.Bytes.shrink_to_fit();
  listing.Names.shrink_to_fit();
  return listing;
}

}  // namespace fendrake
