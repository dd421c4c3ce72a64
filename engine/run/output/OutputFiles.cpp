#include "engine/run/output/OutputFiles.h"

#include <filesystem>
#include <fstream>

#include "platform/EngineError.h"
#include "platform/Paths.h"

namespace fendrake {

namespace fs = std::filesystem;

namespace {

constexpr int32_t kErrPathFileAccess = 75;

[[noreturn]] void RaiseNotWritten(const Text& path) {
  throw platform::EngineError(kErrPathFileAccess, platform::T("Fendrake"),
                              platform::T("The file [") + path + platform::T("] could not be written."));
}

}  // namespace

void MakeWritable(const Text& path) {
  std::error_code ec;
  const fs::path file = platform::MapPath(path);
  if (!fs::is_regular_file(file, ec)) return;
  fs::permissions(file, fs::perms::owner_write, fs::perm_options::add, ec);
}

void WriteOutputText(const Text& path, TextView text) {
  MakeWritable(path);
  if (!platform::WriteTextFileUtf8(platform::MapPath(path), text)) RaiseNotWritten(path);
}

void WriteOutputStream(const Text& path, const std::function<void(std::ostream&)>& write) {
  MakeWritable(path);
  std::ofstream out(platform::MapPath(path), std::ios::binary | std::ios::trunc);
  if (!out) RaiseNotWritten(path);
  write(out);
  out.close();
  if (!out) RaiseNotWritten(path);
}

}  // namespace fendrake
