#include "platform/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

namespace {

// A holder that lets go removes the file first, so the file a waiting
// attempt locked may have lost its name; a few new attempts settle that.
constexpr int kAttempts = 16;

// What a file system that keeps no locks answers.
bool Unlockable(int error) { return error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS || error == EINVAL; }

}  // namespace

FolderLock::FolderLock(const std::filesystem::path& folder) : path_(folder / kFileName) {
  for (int attempt = 0; attempt < kAttempts && !TryOnce(); ++attempt) {
  }
}

bool FolderLock::TryOnce() {
  // Never blocks on a FIFO, never follows a link; readable is enough to lock.
  fd_ = ::open(path_.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd_ < 0) return Settle(State::Failed, errno);
  struct stat opened {};
  if (::fstat(fd_, &opened) != 0) return Settle(State::Failed, errno);
  if (!S_ISREG(opened.st_mode)) return Settle(State::Failed, EINVAL);
  if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    return Settle(error == EWOULDBLOCK ? State::Busy : Unlockable(error) ? State::Unsupported : State::Failed, error);
  }
  struct stat named {};
  if (::lstat(path_.c_str(), &named) != 0 || named.st_dev != opened.st_dev || named.st_ino != opened.st_ino) {
    Settle(State::Failed, ENOENT);
    return false;
  }
  state_ = State::Held;
  return true;
}

bool FolderLock::Settle(State state, int error) {
  state_ = state;
  error_ = error;
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  return true;
}

FolderLock::~FolderLock() {
  if (fd_ < 0) return;
  // Removed while still held: whoever opens the name afterwards makes a new
  // file, and whoever opened the old one meanwhile sees it has no name.
  ::unlink(path_.c_str());
  ::close(fd_);
}

}  // namespace platform
