#include "engine/run/help/WriterLeftovers.h"

#include <string_view>

namespace fendrake {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kScratchPrefix = ".cartalune-";
// The writer's render folders, and the new files it writes beside their
// targets (platform/FileReplacement.h).
constexpr std::string_view kFolderPrefix = ".cartalune-pdf-";
constexpr std::string_view kFileSuffix = ".tmp";

bool IsWritersScratch(std::string_view name) {
  return name.starts_with(kFolderPrefix) || (name.starts_with(kScratchPrefix) && name.ends_with(kFileSuffix));
}

}  // namespace

WriterLeftovers::WriterLeftovers(fs::path folder) : folder_(std::move(folder)), before_(ScratchNames()) {}

WriterLeftovers::~WriterLeftovers() {
  for (const std::string& name : ScratchNames()) {
    if (before_.count(name)) continue;
    std::error_code ec;
    // A link is removed itself, never followed.
    fs::remove_all(folder_ / name, ec);
  }
}

std::set<std::string> WriterLeftovers::ScratchNames() const {
  std::set<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (IsWritersScratch(name)) names.insert(std::move(name));
  }
  return names;
}

}  // namespace fendrake
