#pragma once
// One run at a time in a folder: a lock file in it (".cartalune.lock"),
// locked with flock for as long as the object lives. The lock belongs to the
// open file, so a run that dies, even killed outright, lets go of it
// without leaving a stale lock behind; programs the run starts do not
// inherit it. The file itself is removed when the lock is let go.
#include <filesystem>

namespace platform {

class FolderLock {
 public:
  enum class State {
    Held,    // this object holds the folder
    Busy,    // another holder has it now
    Failed,  // no lock could be made (Error() says why)
    // The folder's file system takes no locks (Error() says so): there is
    // no telling whether another holder is there.
    Unsupported,
  };

  // Tries once and never waits. A link or anything but a regular file at
  // the lock file's name is neither followed nor opened to block: Failed.
  explicit FolderLock(const std::filesystem::path& folder);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  State Status() const { return state_; }
  // The errno of a Failed lock.
  int Error() const { return error_; }

  static constexpr char kFileName[] = ".cartalune.lock";

 private:
  // One attempt; false when the file locked was no longer the one at the
  // name (a holder removed it meanwhile), so that another attempt is made.
  bool TryOnce();
  // Ends an attempt that did not take the lock; true.
  bool Settle(State state, int error);

  std::filesystem::path path_;
  int fd_ = -1;
  State state_ = State::Failed;
  int error_ = 0;
};

}  // namespace platform
