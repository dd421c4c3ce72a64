#include "platform/Paths.h"

#include <fstream>
#include <sstream>

namespace platform {
namespace fs = std::filesystem;

fs::path MapPath(TextView path) {
  std::string s = ToUtf8(path);
  for (auto& c : s) {
    if (c == '\\') c = '/';
  }
  return fs::path(s);
}

Text PathText(const fs::path& path) { return FromUtf8(path.string()); }

std::optional<std::string> ReadFileBytes(const fs::path& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return std::move(ss).str();
}

std::optional<Text> ReadTextFile(const fs::path& path) {
  auto bytes = ReadFileBytes(path);
  if (!bytes) return std::nullopt;
  return DecodeBytes(*bytes);
}

bool WriteFileBytes(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  return static_cast<bool>(out);
}

bool WriteTextFileUtf8(const fs::path& path, TextView text) { return WriteFileBytes(path, ToUtf8(text)); }

}  // namespace platform
