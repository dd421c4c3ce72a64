#include "engine/run/help/BuildScript.h"

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/run/config/EngineFolder.h"
#include "engine/run/config/TimeLimit.h"
#include "engine/run/output/OutputFiles.h"
#include "engine/support/modErrorHandler.h"
#include "engine/support/modHost.h"
#include "platform/NameBytes.h"
#include "platform/OpenToAllUsers.h"
#include "platform/Paths.h"
#include "platform/Process.h"

namespace fendrake {

namespace fs = std::filesystem;

namespace {

using platform::T;

constexpr int32_t kLogLevel = 1024;
constexpr std::size_t kChunk = 4096;
// A compiler's log is small; past this it is cut rather than held whole.
constexpr std::size_t kMaxLogBytes = 16u << 20;
constexpr char kSource[] = "Fendrake";

// An installation script, by its path; raises 53 when it is not there.
std::string InstalledScript(const char* name) {
  const fs::path script = platform::ResolvePath(EngineFolder() + T(name));
  std::error_code ec;
  if (!fs::is_regular_file(script, ec)) {
    throw EngineError(platform::kErrFileNotFound, T(kSource),
                      T("The installation file ") + T(name) + T(" was not found."));
  }
  return script.string();
}

std::string Native(const Text& path) { return platform::MapPath(path).string(); }

[[noreturn]] void Stopped(const Text& message) {
  WriteLog(message, 0);
  throw EngineError(platform::kErrUserFacing, T(kSource), message);
}

}  // namespace

int RunBuildScript(const BuildRequest& request) {
  std::vector<std::string> argv = {"sh", InstalledScript("BuildOutput.sh"), Native(request.Program),
                                   Native(request.LogFile), Native(request.Folder)};
  for (const Text& value : request.Values) argv.push_back(platform::ToNameBytes(value));
  platform::ProcessOptions options;
  options.timeLimit = std::chrono::seconds(request.TimeLimit);
  const platform::ProcessResult result = platform::RunProcess(argv, options);
  if (result.timedOut) {
    Stopped(T("The ") + request.What + T(" did not finish within ") + TimeLimitText(request.TimeLimit) +
            T(" and was ended."));
  }
  if (result.interrupted) Stopped(T("The ") + request.What + T(" was ended: the run was interrupted."));
  if (!result.started) {
    throw EngineError(platform::kErrInvalidCall, T(kSource), T("The build script could not be started."));
  }
  return result.exitCode;
}

void CopyBuildLog(const Text& logFile) {
  std::ifstream in(platform::MapPath(logFile), std::ios::binary);
  if (!in) {
    throw EngineError(platform::kErrFileNotFound, T(kSource), T("The log [") + logFile + T("] was not written."));
  }
  std::string bytes;
  std::string chunk(kChunk, '\0');
  for (int count = 0; in && bytes.size() < kMaxLogBytes; ++count) {
    if (count % 5 == 0) LetHostRun();
    in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    bytes.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
  }
  if (!bytes.empty()) WriteLog(platform::DecodeBytes(bytes), kLogLevel);
}

bool NonEmptyFile(const Text& path) {
  std::error_code ec;
  const fs::path file = platform::MapPath(path);
  return fs::is_regular_file(file, ec) && fs::file_size(file, ec) > 0 && !ec;
}

void OpenToAllUsers(const Text& path) {
  const std::string reason = platform::OpenFileToAllUsers(platform::MapPath(path));
  if (!reason.empty()) {
    WriteLog(T("Opening [") + path + T("] to all users did not succeed: ") + platform::FromUtf8(reason) + T("."), 0);
  }
}

}  // namespace fendrake
