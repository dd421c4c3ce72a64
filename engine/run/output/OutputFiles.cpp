/*
 * Both writers map the path, replace the file and turn a reported failure into error 75; one takes
 * the whole text, the other lets a callback fill a stream and then commits it.
 */
#include "engine/run/output/OutputFiles.h"

#include <cstring>
#include <filesystem>

#include "platform/EngineError.h"
#include "platform/FileReplacementStream.h"
#include "platform/Paths.h"

namespace fendrake {

namespace fs = std::filesystem;

namespace {

constexpr int32_t kErrPathFileAccess = 75;

// error: the system's errno, named when known (a full disk says so).
[[noreturn]] void RaiseNotWritten(const Text& path, int error = 0) {
  // Error 0 leaves the reason empty, so the message ends right after "could not be written".
  const Text reason = error != 0 ? platform::T(": ") + platform::FromUtf8(std::strerror(error)) : Text();
  throw platform::EngineError(kErrPathFileAccess, platform::T("Fendrake"),
                              platform::T("The file [") + path + platform::T("] could not be written") + reason +
                                  platform::T("."));
}

}  // namespace

void WriteOutputText(const Text& path, TextView text) {
  if (!platform::WriteTextFileUtf8(platform::MapPath(path), text)) RaiseNotWritten(path);
}

void WriteOutputStream(const Text& path, const std::function<void(std::ostream&)>& write) {
  platform::FileReplacementStream out(platform::MapPath(path));
  if (!out) RaiseNotWritten(path, out.Error());
  // An exception from write goes straight to the caller, and Commit is not reached.
  write(out);
  if (!out.Commit()) RaiseNotWritten(path, out.Error());
}

}  // namespace fendrake
