/*
 * Tests a folder by really creating a file there, handing back errno on failure.
 */
#include "platform/WriteProbe.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace platform {

std::error_code ProbeFileCreation(const std::filesystem::path& folder) {
  std::string name = (folder / ".cartalune-write-probe-XXXXXX").string();
  // mkstemp overwrites the X's inside name, so unlink below gets the real path.
  const int fd = ::mkstemp(name.data());
  if (fd < 0) return std::error_code(errno, std::generic_category());
  ::close(fd);
  ::unlink(name.c_str());
  return {};
}

}  // namespace platform
