#include "engine/run/ExternalFileList.h"

#include <filesystem>

#include "engine/run/config/ProjectFile.h"
#include "engine/run/source/FilePattern.h"
#include "engine/run/source/FolderListing.h"
#include "engine/support/LineBreaks.h"
#include "platform/Paths.h"
#include "platform/TextDecoding.h"

namespace fendrake {
namespace fs = std::filesystem;
namespace {

using platform::T;

constexpr char kLogHead[] = "While loading the external file list, ";

AttributesPtr NewPathList() {
  auto list = std::make_shared<Attributes>();
  list->SetTrimString(false);
  // Linux names differ by letter case: only the same path is one file.
  list->SetCaseSensitive(true);
  return list;
}

bool FileExists(const Text& path) {
  std::error_code ec;
  return !path.empty() && fs::is_regular_file(platform::MapPath(path), ec);
}

void ExpandWildcard(const Text& folder, const Text& pattern, Attributes& list, const ExternalListLog& log) {
  const fs::path within = WalkRoot(platform::MapPath(folder));
  const FolderListing listing = ListFolder(platform::MapPath(folder), within);
  for (const SkippedEntry& entry : listing.Skipped) {
    const bool file = entry.Reason != SkippedEntry::Why::FolderLink;
    if (file && PatternSelects(pattern, platform::PathText(entry.Path.filename()))) {
      log(SkippedEntryLine(entry, within));
    }
  }
  if (!listing.Opened) {
    log(T(kLogHead) + T("folder [") + folder + T("] was not found."));
    return;
  }
  if (listing.Files.empty()) {
    log(T(kLogHead) + T("folder [") + folder + T("] did not contain any files."));
    return;
  }
  for (const fs::path& file : listing.Files) {
    if (!PatternSelects(pattern, platform::PathText(file.filename()))) continue;
    const Text path = platform::PathText(file);
    list.Add(path, path);
  }
}

void AddLine(const Text& line, const Text& sourceFolder, Attributes& list, const ExternalListLog& log) {
  if (IsWildcardLine(line)) {
    const size_t cut = line.find_last_of(U"\\/");
    if (cut == Text::npos) {
      log(T(kLogHead) + T("wildcard file [") + line + T("] was found, but is not fully qualified."));
      return;
    }
    const Text folder = line.substr(0, cut);
    ExpandWildcard(IsRootedPath(folder) ? folder : ResolveRelativePath(sourceFolder, folder), line.substr(cut + 1),
                   list, log);
    return;
  }
  const Text path = IsRootedPath(line) ? line : ResolveRelativePath(sourceFolder, line);
  if (FileExists(path)) {
    list.Add(path, path);
  } else {
    log(T(kLogHead) + T("[") + line + T("] was not found."));
  }
}

}  // namespace

Text ResolveRelativePath(const Text& base, const Text& relative) {
  const Text joined = JoinPath(base, relative);
  if (!FileExists(joined)) return joined;
  std::error_code ec;
  const fs::path real = fs::canonical(platform::MapPath(joined), ec);
  return ec ? joined : platform::PathText(real);
}

AttributesPtr ReadExternalFileList(const Text& path, const Text& sourceFolder, const ExternalListLog& log) {
  AttributesPtr list = NewPathList();
  std::error_code ec;
  const fs::path file = platform::MapPath(path);
  const auto size = fs::file_size(file, ec);
  if (ec || size > kMaxExternalListBytes) return list;
  const auto bytes = platform::ReadFileBytes(file);
  if (!bytes) return list;
  platform::DecodingNotice notice;
  auto text = platform::DecodeFileText(*bytes, path, notice);
  if (!notice.line.empty()) log(notice.line);
  if (!text) return list;
  // A list saved with a CR alone after each line holds as many lines.
  EndLoneCarriageReturns(*text);
  for (const Text& raw : platform::Split(platform::ReplaceAll(*text, U"\r", U""), U"\n")) {
    const Text line = platform::TrimBlanks(raw);
    if (line.empty() || line.rfind(U"--", 0) == 0) continue;
    AddLine(line, sourceFolder, *list, log);
  }
  return list;
}

}  // namespace fendrake
