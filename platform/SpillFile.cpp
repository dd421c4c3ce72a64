/*
 * Appends bytes to an unnamed file and reads them back by offset. The constructor opens the
 * descriptor and the destructor closes it. Append writes at size_ and returns that offset for a
 * later Read; both give explicit positions, so reading does not disturb where the next bytes go.
 * Failures leave through Fail, which throws.
 */
#include "platform/SpillFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "platform/EngineError.h"
#include "platform/Paths.h"

namespace platform {
namespace {

constexpr size_t kReadPiece = 64 * 1024;

// A file that never had a name; where the file system cannot make one,
// a private name taken away again at once.
int OpenUnnamed(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, S_IRUSR | S_IWUSR);
  // Only errors that mean unnamed files are not supported lead to the named attempt; others, such
  // as a missing permission, are returned at once.
  if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return fd;
  std::string name = folder + "/.cartalune-spill-XXXXXX";
  // mkostemp fills in the X's in place, so name then holds the real path for unlink.
  const int named = ::mkostemp(name.data(), O_CLOEXEC);
  if (named >= 0) ::unlink(name.c_str());
  return named;
}

}  // namespace

SpillFile::SpillFile(TextView folder) : folder_(folder) {
  fd_ = OpenUnnamed(MapPath(folder).string());
  if (fd_ < 0) Fail("could not be made in");
}

SpillFile::~SpillFile() {
  if (fd_ >= 0) ::close(fd_);
}

// The argument completes a sentence that goes on with the folder, hence its final "in".
void SpillFile::Fail(const char* what) const {
  throw EngineError(kErrPathFileAccess, T("Fendrake"),
                    T("A scratch file ") + T(what) + T(" the folder [") + folder_ + T("]."));
}

uint64_t SpillFile::Append(std::string_view bytes) {
  const uint64_t start = size_;
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written =
        ::pwrite(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(start + done));
    if (written < 0 && errno == EINTR) continue;
    // Zero counts as failure too, or the loop could turn forever without progress.
    if (written <= 0) {
      // What was written of these bytes is given up: the next bytes go
      // where they would have gone.
      (void)::ftruncate(fd_, static_cast<off_t>(start));
      Fail("could not be written in");
    }
    done += static_cast<size_t>(written);
  }
  // The size grows only once everything is written, so a failed call leaves the next offset
  // unchanged.
  size_ += bytes.size();
  return start;
}

void SpillFile::Read(uint64_t offset, uint64_t length, const std::function<void(std::string_view)>& sink) const {
  // Subtracting avoids overflow in offset + length: with 100 bytes held, 20 from offset 90 is
  // refused because 20 > 10.
  if (offset > size_ || length > size_ - offset) Fail("was read beyond its end in");
  std::string piece(static_cast<size_t>(std::min<uint64_t>(length, kReadPiece)), '\0');
  while (length > 0) {
    const size_t want = static_cast<size_t>(std::min<uint64_t>(length, piece.size()));
    const ssize_t got = ::pread(fd_, piece.data(), want, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) Fail("could not be read in");
    // The view points into piece, which the next turn overwrites, so sink must copy what it keeps.
    sink(std::string_view(piece.data(), static_cast<size_t>(got)));
    offset += static_cast<uint64_t>(got);
    length -= static_cast<uint64_t>(got);
  }
}

}  // namespace platform
