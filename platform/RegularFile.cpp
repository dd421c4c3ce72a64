/*
 * Opens a path, checks the type on the open descriptor itself, and keeps it only for a regular
 * file; every other outcome leaves fd_ at -1, so Read returns -1 and the destructor closes
 * nothing.
 */
#include "platform/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

RegularFile::RegularFile(const std::filesystem::path& path) {
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a
  // writer. It changes nothing for a regular file.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    Fail(errno);
    return;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    // errno is taken before close, which may overwrite it.
    Fail(errno);
    ::close(fd);
    return;
  }
  if (!S_ISREG(info.st_mode)) {
    notRegular_ = true;
    error_ = kNotRegular;
    ::close(fd);
    return;
  }
  fd_ = fd;
  size_ = static_cast<std::uintmax_t>(info.st_size);
}

RegularFile::~RegularFile() {
  if (fd_ >= 0) ::close(fd_);
}

void RegularFile::Fail(int error) {
  // ENOTDIR means a parent in the path is no folder, so nothing can exist there.
  missing_ = error == ENOENT || error == ENOTDIR;
  notRegular_ = error == EISDIR;
  error_ = notRegular_ ? kNotRegular : std::strerror(error);
}

long RegularFile::Read(char* buffer, std::size_t size) {
  if (fd_ < 0) return -1;
  for (;;) {
    const ssize_t n = ::read(fd_, buffer, size);
    if (n >= 0) return static_cast<long>(n);
    // A signal interrupted the call before any byte arrived, so retrying loses nothing.
    if (errno == EINTR) continue;
    error_ = std::strerror(errno);
    return -1;
  }
}

}  // namespace platform
