#include "engine/run/config/ProjectFileStore.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/run/config/ProjectFile.h"
#include "platform/Paths.h"

namespace fendrake {
namespace fs = std::filesystem;
namespace {

using platform::T;

Text ErrorText(int error) { return platform::FromUtf8(std::strerror(error)); }

// Writes all bytes to a descriptor; the errno of a failure, else 0.
int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return 0;
}

}  // namespace

ProjectFileRead ReadProjectFile(const Text& path) {
  ProjectFileRead out;
  const fs::path file = platform::MapPath(path);
  std::error_code ec;
  const bool regular = fs::is_regular_file(file, ec);
  if (!regular) {
    out.Missing = !fs::exists(file, ec);
    out.Reason = out.Missing ? T("File not found") : T("The path does not name a file.");
    return out;
  }
  const auto size = fs::file_size(file, ec);
  if (ec || size > kMaxProjectFileBytes) {
    out.Reason = T("The file could not be read or is too large.");
    return out;
  }
  const auto bytes = platform::ReadFileBytes(file);
  if (!bytes) {
    out.Reason = T("The file could not be read or is too large.");
    return out;
  }
  platform::TextDecoding decoding;
  out.Contents = platform::DecodeFileText(*bytes, path, out.Notice, &decoding);
  if (!out.Contents) out.Reason = platform::NotTextReason() + U'.';
  // Read as Windows-1252 without a UTF-8 character in it, a project is read
  // as its writer writes it whenever every character fits: no guess.
  if (decoding.form == platform::TextDecoding::Form::Windows1252 && decoding.utf8Characters == 0) {
    out.Notice.level = 1;
  }
  return out;
}

bool IsProjectFileText(TextView text) {
  if (platform::TrimBlanks(platform::ReplaceAll(platform::ReplaceAll(text, U"\r", U""), U"\n", U"")).empty()) {
    return true;
  }
  Attributes outer;
  outer.SetTrimString(false);
  outer.SetAttributeString(text);
  return outer.Exists(kSettingsRecord) || outer.Exists(kFilesRecord);
}

std::string EncodeProjectFileText(TextView text) {
  std::string bytes;
  if (platform::ToWindows1252(text, bytes)) return bytes;
  return "\xEF\xBB\xBF" + platform::ToUtf8(text);
}

Text WriteProjectFile(const Text& path, TextView text) {
  const fs::path target = platform::MapPath(path);
  std::string temporary = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return ErrorText(errno);
  // A project file is no secret: readable as any new file would be.
  ::fchmod(fd, 0644);
  int error = WriteAll(fd, EncodeProjectFileText(text));
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) error = errno;
  if (error != 0) ::unlink(temporary.c_str());
  return error == 0 ? Text() : ErrorText(error);
}

}  // namespace fendrake
