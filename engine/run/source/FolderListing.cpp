#include "engine/run/source/FolderListing.h"

#include <algorithm>

#include "platform/Paths.h"

namespace fendrake {
namespace fs = std::filesystem;
namespace {

using platform::T;
using Why = SkippedEntry::Why;

// Whether path lies in folder or below it (both canonical).
bool IsInside(const fs::path& path, const fs::path& folder) {
  return std::mismatch(folder.begin(), folder.end(), path.begin(), path.end()).first == folder.end();
}

// A link: its folder, its file inside the walk, or why it is passed over.
void TakeLink(const fs::path& link, const fs::path& within, FolderListing& out) {
  std::error_code ec;
  const fs::file_status target = fs::status(link, ec);
  if (ec || !fs::exists(target)) {
    out.Skipped.push_back({link, Why::LeadsNowhere, platform::FromUtf8(ec ? ec.message() : "No such file")});
  } else if (fs::is_directory(target)) {
    out.Skipped.push_back({link, Why::FolderLink, {}});
  } else if (!fs::is_regular_file(target)) {
    out.Skipped.push_back({link, Why::NotRegular, {}});
  } else if (const fs::path real = fs::canonical(link, ec); ec) {
    out.Skipped.push_back({link, Why::LeadsNowhere, platform::FromUtf8(ec.message())});
  } else if (!IsInside(real, within)) {
    out.Skipped.push_back({link, Why::LeadsOut, platform::PathText(real)});
  } else {
    out.Files.push_back(link);
  }
}

}  // namespace

fs::path WalkRoot(const fs::path& folder) {
  std::error_code ec;
  fs::path root = fs::canonical(folder, ec);
  return ec ? folder : root;
}

FolderListing ListFolder(const fs::path& folder, const fs::path& within) {
  FolderListing out;
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) {
    out.Error = platform::FromUtf8(ec.message());
    return out;
  }
  out.Opened = true;
  for (const fs::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) break;
    // The kind an entry was listed with needs no further look, but for a link.
    std::error_code kind;
    if (it->is_symlink(kind)) {
      TakeLink(it->path(), within, out);
    } else if (kind) {
      continue;  // gone meanwhile
    } else if (it->is_directory(kind)) {
      out.Folders.push_back(it->path());
    } else if (it->is_regular_file(kind)) {
      out.Files.push_back(it->path());
    } else if (!kind) {
      out.Skipped.push_back({it->path(), Why::NotRegular, {}});
    }
  }
  const auto byPath = [](const SkippedEntry& a, const SkippedEntry& b) { return a.Path < b.Path; };
  std::sort(out.Folders.begin(), out.Folders.end());
  std::sort(out.Files.begin(), out.Files.end());
  std::sort(out.Skipped.begin(), out.Skipped.end(), byPath);
  return out;
}

platform::Text SkippedEntryLine(const SkippedEntry& entry, const fs::path& within) {
  const platform::Text path = platform::PathText(entry.Path);
  switch (entry.Reason) {
    case Why::FolderLink: return T("The folder [") + path + T("] is a link and was skipped.");
    case Why::LeadsNowhere:
      return T("The file [") + path + T("] is a link that leads to no file (") + entry.Detail +
             T(") and was skipped.");
    case Why::LeadsOut:
      return T("The file [") + path + T("] is a link to [") + entry.Detail + T("], outside the folder [") +
             platform::PathText(within) + T("], and was skipped.");
    default: return T("The file [") + path + T("] is not a regular file and was skipped.");
  }
}

platform::Text UnreadableFolderLine(const fs::path& folder, const FolderListing& listing) {
  return T("The folder [") + platform::PathText(folder) + T("] could not be read (") + listing.Error +
         T(") and was skipped.");
}

}  // namespace fendrake
