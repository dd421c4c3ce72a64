#include "platform/OpenToAllUsers.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

constexpr mode_t kReadWriteForAll = S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH;
constexpr mode_t kRunForAll = S_IXUSR | S_IXGRP | S_IXOTH;

}  // namespace

std::string OpenFileToAllUsers(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno == ELOOP ? "It is a link or not a regular file" : std::strerror(errno);
  std::string reason;
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    reason = std::strerror(errno);
  } else if (!S_ISREG(info.st_mode)) {
    reason = "It is a link or not a regular file";
  } else if (info.st_nlink != 1) {
    reason = "It has more than one name";
  } else {
    const mode_t mode = (info.st_mode & 07777) | kReadWriteForAll | ((info.st_mode & kRunForAll) ? kRunForAll : 0);
    if (::fchmod(fd, mode) != 0) reason = std::strerror(errno);
  }
  ::close(fd);
  return reason;
}

}  // namespace platform
