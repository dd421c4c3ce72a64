#include "engine/run/help/WriterLeftovers.h"

#include <string_view>

namespace fendrake {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kScratchPrefix = ".cartalune-";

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
    if (name.rfind(kScratchPrefix, 0) == 0) names.insert(std::move(name));
  }
  return names;
}

}  // namespace fendrake
