#include "platform/FileReplacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <random>
#include <string>

namespace platform {
namespace {

constexpr int kAttempts = 100;
// The existing file is read for comparing a piece of this size at a time.
constexpr size_t kComparedPiece = 16384;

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
FileReplacement::FileReplacement(const std::filesystem::path& target, std::optional<std::uint64_t> size)
    : target_(target) {
  fd_ = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd_ >= 0) {
    temporary_ = target;
    return;
  }
  if (errno == EEXIST && OpenExisting(size)) return;
  fd_ = OpenBeside(target, temporary_);
  if (fd_ < 0) Fail(errno);
}

FileReplacement::FileReplacement(const std::filesystem::path& target, Beside) : target_(target) {
  fd_ = OpenBeside(target, temporary_);
  if (fd_ < 0) Fail(errno);
}

FileReplacement::~FileReplacement() {
  if (existing_ >= 0) ::close(existing_);
  if (fd_ >= 0) ::close(fd_);
  if (!committed_ && !temporary_.empty()) ::unlink(temporary_.c_str());
}

// Not following a link, and not waiting on a pipe: only a regular file is
// compared, anything else is replaced as before. So is a file that has
// another name too (a hard link, perhaps to a file outside the folder): the
// output becomes a file of its own, whose mode the run may change.
bool FileReplacement::OpenExisting(std::optional<std::uint64_t> size) {
  existing_ = ::open(target_.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (existing_ < 0) return false;
  struct stat info {};
  if (::fstat(existing_, &info) != 0 || !S_ISREG(info.st_mode) || info.st_nlink != 1 ||
      (size && *size != static_cast<std::uint64_t>(info.st_size))) {
    ::close(existing_);
    existing_ = -1;
    return false;
  }
  existingSize_ = static_cast<std::uint64_t>(info.st_size);
  return true;
}

// A difference hands back all of bytes, so that only what earlier calls
// matched is copied from the existing file: a writer that gives the whole
// contents at once has it written from its own bytes. Bytes that run past
// the existing file's end differ without being read.
std::string_view FileReplacement::Unmatched(std::string_view bytes) {
  const std::uint64_t before = matched_;
  bool same = existingSize_ - matched_ >= bytes.size();
  std::array<char, kComparedPiece> piece;
  for (std::string_view rest = bytes; same && !rest.empty();) {
    const size_t length = std::min(rest.size(), piece.size());
    const ssize_t read = ::pread(existing_, piece.data(), length, static_cast<off_t>(matched_));
    same = read == static_cast<ssize_t>(length) && rest.substr(0, length) == std::string_view(piece.data(), length);
    matched_ += length;
    rest.remove_prefix(length);
  }
  if (same) return {};
  matched_ = before;
  StartNewFile();
  return bytes;
}

void FileReplacement::StartNewFile() {
  fd_ = OpenBeside(target_, temporary_);
  if (fd_ < 0) Fail(errno);
  std::array<char, kComparedPiece> piece;
  for (std::uint64_t copied = 0; Good() && copied < matched_;) {
    const size_t length = static_cast<size_t>(std::min<std::uint64_t>(piece.size(), matched_ - copied));
    const ssize_t read = ::pread(existing_, piece.data(), length, static_cast<off_t>(copied));
    if (read <= 0) {
      Fail(read < 0 ? errno : EIO);
      break;
    }
    copied += static_cast<std::uint64_t>(read);
    WriteNew(std::string_view(piece.data(), static_cast<size_t>(read)));
  }
  ::close(existing_);
  existing_ = -1;
}

void FileReplacement::Fail(int error) {
  if (error_ == 0) error_ = error != 0 ? error : EIO;
}

bool FileReplacement::Write(std::string_view bytes) {
  if (existing_ >= 0 && Good()) bytes = Unmatched(bytes);
  return WriteNew(bytes);
}

bool FileReplacement::WriteNew(std::string_view bytes) {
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
  if (existing_ >= 0 && Good()) {
    if (matched_ == existingSize_) {
      ::close(existing_);
      existing_ = -1;
      committed_ = true;
      return true;
    }
    StartNewFile();  // the new contents are the old ones cut short
  }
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
