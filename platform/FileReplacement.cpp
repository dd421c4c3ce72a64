#include "platform/FileReplacement.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <random>
#include <string>

namespace platform {
namespace {

constexpr int kAttempts = 100;

// A short name of its own: the target's name may already be as long as a
// name can be.
std::string TemporaryName() {
  static std::atomic<unsigned> counter{0};
  static const unsigned seed = std::random_device{}();
  std::minstd_rand mix(seed ^ (static_cast<unsigned>(::getpid()) << 16) ^ counter.fetch_add(1));
  static constexpr char kDigits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string name = ".cartalune-";
  for (int i = 0; i < 10; ++i) name += kDigits[mix() % (sizeof kDigits - 1)];
  return name + ".tmp";
}

// A new file beside the target (its short own name tried a few times);
// fd < 0 and the path empty when none could be made.
int OpenBeside(const std::filesystem::path& target, std::filesystem::path& temporary) {
  const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
  int fd = -1;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    temporary = folder / TemporaryName();
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd >= 0 || errno != EEXIST) break;
  }
  if (fd < 0) temporary.clear();
  return fd;
}

}  // namespace

// A file that does not exist yet has nothing to keep: it is created in its
// place at once, exclusively, so that nothing that appeared there (a link
// included) is opened, and removed again unless committed. That saves the
// rename, which costs as much as the writing for a page of a few kilobytes.
// Any refusal takes the way beside the target, which reports it as before.
FileReplacement::FileReplacement(const std::filesystem::path& target) : target_(target) {
  fd_ = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd_ >= 0) {
    temporary_ = target;
    return;
  }
  fd_ = OpenBeside(target, temporary_);
  if (fd_ < 0) Fail(errno);
}

FileReplacement::~FileReplacement() {
  if (fd_ >= 0) ::close(fd_);
  if (!committed_ && !temporary_.empty()) ::unlink(temporary_.c_str());
}

void FileReplacement::Fail(int error) {
  if (error_ == 0) error_ = error != 0 ? error : EIO;
}

bool FileReplacement::Write(std::string_view bytes) {
  while (Good() && !bytes.empty()) {
    const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno != EINTR) Fail(errno);
      continue;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return Good();
}

bool FileReplacement::Commit() {
  if (fd_ >= 0) {
    if (::close(fd_) != 0) Fail(errno);
    fd_ = -1;
  }
  const bool inPlace = temporary_ == target_;
  if (Good() && !committed_ && !inPlace && ::rename(temporary_.c_str(), target_.c_str()) != 0) Fail(errno);
  committed_ = Good();
  return committed_;
}

}  // namespace platform
