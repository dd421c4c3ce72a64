#include "engine/run/output/OutputFiles.h"

#include <filesystem>

#include "platform/EngineError.h"
#include "platform/FileReplacementStream.h"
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

void WriteOutputText(const Text& path, TextView text) {
  if (!platform::WriteTextFileUtf8(platform::MapPath(path), text)) RaiseNotWritten(path);
}

void WriteOutputStream(const Text& path, const std::function<void(std::ostream&)>& write) {
  platform::FileReplacementStream out(platform::MapPath(path));
  if (!out) RaiseNotWritten(path);
  write(out);
  if (!out.Commit()) RaiseNotWritten(path);
}

}  // namespace fendrake
