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

}  // namespace

FileReplacement::FileReplacement(const std::filesystem::path& target) : target_(target) {
  const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    temporary_ = folder / TemporaryName();
    fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd_ >= 0 || errno != EEXIST) break;
  }
  if (fd_ < 0) {
    Fail(errno);
    temporary_.clear();
  }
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
  if (Good() && !committed_ && ::rename(temporary_.c_str(), target_.c_str()) != 0) Fail(errno);
  committed_ = Good();
  return committed_;
}

}  // namespace platform
