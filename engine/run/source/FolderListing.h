#pragma once
// One folder's entries as every walk over source folders takes them: sorted
// by name, sub-folders without folder links (a link back up would loop),
// and the regular files, also through a link that stays inside the folder
// the walk began in. A link out of that folder is passed over: scripts from
// elsewhere may carry a link to the user's own private files, which a run
// would otherwise publish in its pages. So is a link that leads nowhere or
// in a circle, and whatever is no regular file; each comes with why, for
// the walk to log.
#include <filesystem>
#include <vector>

#include "platform/Text.h"

namespace fendrake {

struct SkippedEntry {
  enum class Why { FolderLink, NotRegular, LeadsNowhere, LeadsOut };
  std::filesystem::path Path;
  Why Reason = Why::NotRegular;
  platform::Text Detail;  // the system's reason (LeadsNowhere) or where the link leads (LeadsOut)
};

struct FolderListing {
  bool Opened = false;  // false when the folder could not be read
  platform::Text Error;  // then the system's reason ("Permission denied")
  std::vector<std::filesystem::path> Folders;
  std::vector<std::filesystem::path> Files;
  std::vector<SkippedEntry> Skipped;
};

// The folder a walk begins in, as links to files are measured against it:
// its canonical path (the folder itself when that cannot be had).
std::filesystem::path WalkRoot(const std::filesystem::path& folder);

// within: the walk's WalkRoot.
FolderListing ListFolder(const std::filesystem::path& folder, const std::filesystem::path& within);

// The log line for an entry passed over; within as given to ListFolder.
platform::Text SkippedEntryLine(const SkippedEntry& entry, const std::filesystem::path& within);
// The log line for a folder that could not be read (listing.Opened false).
platform::Text UnreadableFolderLine(const std::filesystem::path& folder, const FolderListing& listing);

}  // namespace fendrake
