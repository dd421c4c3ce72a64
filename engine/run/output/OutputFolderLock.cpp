#include "engine/run/output/OutputFolderLock.h"

#include <cstring>
#include <string>

#include "engine/support/modErrorHandler.h"
#include "platform/EngineError.h"
#include "platform/EntryRemoval.h"
#include "platform/Paths.h"

namespace fendrake {

namespace {

using platform::T;

constexpr int32_t kErrPathFileAccess = 75;
// What every scratch file and folder of a run is named with (page files
// being replaced, the help compiler's stage, the PDF writer's parts).
constexpr char kScratchPrefix[] = ".cartalune-";

[[noreturn]] void Refuse(int32_t number, const Text& message) {
  WriteLog(message, 0);
  throw EngineError(number, T("Fendrake"), message);
}

void RemoveLeftovers(const std::filesystem::path& folder) {
  const std::vector<std::string> removed = platform::RemoveEntriesStartingWith(folder, kScratchPrefix);
  if (removed.empty()) return;
  Text names;
  for (const std::string& name : removed) names += (names.empty() ? T("") : T(", ")) + platform::FromUtf8(name);
  WriteLog(T("Removed what an ended run left in the output folder: ") + names + T("."), 0);
}

// One folder under two names (a link, "." steps) is one folder: the run
// would find its own lock in the way.
bool SameFolder(const std::filesystem::path& held, const std::filesystem::path& wanted) {
  std::error_code ec;
  return held == wanted || std::filesystem::equivalent(held, wanted, ec);
}

}  // namespace

void LockOutputFolder(RunContext& run) {
  using State = platform::FolderLock::State;
  const Text& destination = run.Settings.DestinationPath;
  const std::filesystem::path folder = destination.empty() ? std::filesystem::path(".") : platform::MapPath(destination);
  if (run.OutputLock && SameFolder(run.LockedFolder, folder)) return;
  auto lock = std::make_unique<platform::FolderLock>(folder);
  const State state = lock->Status();
  const Text reason = platform::FromUtf8(std::strerror(lock->Error()));
  if (state == State::Busy) {
    // The other run's log may be the one this run was given: left alone,
    // this run's lines go to the engine's own log only.
    DropClientLog();
    Refuse(platform::kErrUserFacing, T("\r\nThe output folder [") + destination +
                                         T("] is in use by another Cartalune run.\r\nWait until that run has "
                                           "finished, or choose another output folder."));
  }
  if (state == State::Failed) {
    Refuse(kErrPathFileAccess,
           T("\r\nThe output folder [") + destination + T("] could not be locked for this run: ") + reason + T("."));
  }
  // The folder held so far is let go: nothing is written there any more.
  run.OutputLock = std::move(lock);
  run.LockedFolder = folder;
  ReleaseClientLog();
  if (state == State::Unsupported) {
    // A run there is still better than none; with no telling whether
    // another run is there, nothing of the folder is removed.
    WriteLog(T("The output folder [") + destination + T("] cannot be locked on its file system (") + reason +
                 T("); the run goes on without the lock."),
             0);
    return;
  }
  RemoveLeftovers(folder);
}

}  // namespace fendrake
