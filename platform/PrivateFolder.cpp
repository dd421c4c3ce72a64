/*
 * Makes a uniquely named folder and holds its path as the sign of ownership. An empty path means
 * nothing is left to remove, so Remove can be called again and the destructor can follow it.
 */
#include "platform/PrivateFolder.h"

#include <stdlib.h>

#include <vector>

#include "platform/EngineError.h"

namespace platform {

namespace {

std::filesystem::path TemporaryFolder() {
  std::error_code ec;
  std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  return ec ? std::filesystem::path("/tmp") : base;
}

}  // namespace

PrivateFolder::PrivateFolder(const std::string& prefix) : PrivateFolder(prefix, TemporaryFolder()) {}

PrivateFolder::PrivateFolder(const std::string& prefix, const std::filesystem::path& parent) {
  std::string pattern = (parent / (prefix + "XXXXXX")).string();
  // mkdtemp overwrites the six X characters in place, so it needs a writable, terminated copy.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (!mkdtemp(buffer.data())) {
    throw EngineError(kErrPathNotFound, T("PrivateFolder"), T("No private temporary folder could be made."));
  }
  path_ = buffer.data();
}

PrivateFolder::~PrivateFolder() { Remove(); }

bool PrivateFolder::Remove() {
  if (path_.empty()) return true;
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
  // The path is kept on failure, so a later call or the destructor tries again.
  if (ec) return false;
  path_.clear();
  return true;
}

}  // namespace platform
