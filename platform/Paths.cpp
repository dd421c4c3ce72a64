#include "platform/Paths.h"

#include <utility>

#include "platform/NameBytes.h"
#include "platform/RegularFile.h"

namespace platform {
namespace fs = std::filesystem;

fs::path MapPath(TextView path) {
  std::string s = ToNameBytes(path);
  for (auto& c : s) {
    if (c == '\\') c = '/';
  }
  return fs::path(std::move(s));
}

Text LastPathPart(const Text& path) {
  const size_t cut = path.find_last_of(U"\\/");
  return cut == Text::npos ? path : path.substr(cut + 1);
}

Text PathText(const fs::path& path) { return FromNameBytes(path.native()); }

namespace {
// The entry of folder whose name matches name ignoring case; empty if none.
fs::path MatchInFolder(const fs::path& folder, const fs::path& name) {
  std::error_code ec;
  const Text wanted = PathText(name);
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (EqualsNoCase(PathText(it->path().filename()), wanted)) return it->path();
  }
  return {};
}
}  // namespace

fs::path ResolvePath(TextView path) {
  const fs::path mapped = MapPath(path);
  std::error_code ec;
  if (fs::exists(mapped, ec)) return mapped;
  fs::path current = mapped.has_root_path() ? mapped.root_path() : fs::path(".");
  const bool relative = !mapped.has_root_path();
  for (const auto& part : mapped.relative_path()) {
    if (part.empty() || part == ".") continue;
    fs::path next = current / part;
    if (!fs::exists(next, ec)) next = MatchInFolder(current, part);
    if (next.empty()) return mapped;
    current = std::move(next);
  }
  return relative ? current.lexically_relative(".") : current;
}

std::optional<std::string> ReadFileBytes(const fs::path& path, std::uintmax_t maxBytes) {
  RegularFile file(path);
  if (!file.IsOpen() || file.Size() > maxBytes) return std::nullopt;
  std::string bytes;
  bytes.reserve(static_cast<size_t>(file.Size()));  // a hint: the file may grow while read
  char chunk[65536];
  for (;;) {
    const long n = file.Read(chunk, sizeof chunk);
    if (n < 0) return std::nullopt;
    if (n == 0) return bytes;
    bytes.append(chunk, static_cast<size_t>(n));
    if (bytes.size() > maxBytes) return std::nullopt;  // grew while being read
  }
}

std::optional<Text> ReadTextFile(const fs::path& path) {
  auto bytes = ReadFileBytes(path);
  if (!bytes) return std::nullopt;
  return DecodeBytes(*bytes);
}

bool WriteFileBytes(const fs::path& path, std::string_view bytes) { return !WriteFileBytesWithReason(path, bytes); }

std::error_code WriteFileBytesWithReason(const fs::path& path, std::string_view bytes) {
  FileReplacement file(path, bytes.size());
  if (file.Write(bytes) && file.Commit()) return {};
  return std::error_code(file.Error(), std::generic_category());
}

bool WriteTextFileUtf8(const fs::path& path, TextView text) { return WriteFileBytes(path, ToUtf8(text)); }

bool WriteTextFileUtf8(const fs::path& path, const std::vector<TextView>& pieces, const EncodedText* encoded) {
  Utf8FileWriter file(path);
  WritePieces(file, pieces, encoded);
  return file.Close();
}

namespace {
// Bytes gathered before they go to the file.
constexpr size_t kWriteStretch = size_t{1} << 15;
}  // namespace

Utf8FileWriter::Utf8FileWriter(const fs::path& path) : out_(path) {}

void Utf8FileWriter::Write(TextView text) {
  // Encoded a stretch at a time, so one large piece does not grow the buffer
  // to its own size.
  constexpr size_t kCharsPerStretch = kWriteStretch / 4;
  for (size_t at = 0; at < text.size(); at += kCharsPerStretch) {
    AppendUtf8(buffer_, text.substr(at, kCharsPerStretch));
    if (buffer_.size() >= kWriteStretch) Flush();
  }
}

void Utf8FileWriter::WriteBytes(std::string_view bytes) {
  // A page that fits the buffer whole goes to the file in one write.
  if (buffer_.size() + bytes.size() <= kWriteStretch) {
    buffer_.append(bytes);
    return;
  }
  Flush();
  out_.Write(bytes);
}

void Utf8FileWriter::Flush() {
  if (!buffer_.empty()) out_.Write(buffer_);
  buffer_.clear();
}

bool Utf8FileWriter::Close() {
  Flush();
  return out_.Commit();
}

std::error_code Utf8FileWriter::Error() const {
  return out_.Good() ? std::error_code() : std::error_code(out_.Error(), std::generic_category());
}

}  // namespace platform
