#pragma once
// What the wizard calls of its project handling and of its run. The
// defaults do nothing, so the steps work before those parts are present;
// the project loader, the source-file tree and the run replace them.
#include <chrono>
#include <cstdint>

#include "platform/Text.h"

namespace desktop::wizard {

class WizardProjectRoutines {
 public:
  virtual ~WizardProjectRoutines() = default;
  // Loads the project file named in the wizard's state; false when it could
  // not be opened.
  virtual bool InitFromConfig() { return false; }
  virtual void ShowProjectNotFound(const platform::Text& path) {}
  virtual void LoadRecentProjects(bool read) {}
  // Forgets the recent-projects entry the current project came from.
  virtual void ForgetCurrentEntry() {}
  // Offers to save the project and records it among the recent ones.
  virtual void LeaveProject() {}
  virtual void BuildFolderTree() {}
  virtual int32_t CountSelectedFiles() { return 0; }
  // Carries out a close or Back asked for while the tree was being built.
  virtual void RunPendingRequest() {}
  virtual void PrepareRunFiles() {}
};

class WizardRun {
 public:
  virtual ~WizardRun() = default;
  // Runs the documentation of the wizard's project (Finish has checked it).
  virtual void RunDocumentation() = 0;
  // The user asked to abort the run under way.
  virtual void RequestAbort() = 0;
  // The user took the request back before the current file ended.
  virtual void CancelAbort() {}
  virtual bool Running() const = 0;
  // Waits until the run's engine work has ended.
  virtual void Join() = 0;
  // Waits at most `limit` for the engine work to end; true when it has.
  virtual bool EndsWithin(std::chrono::milliseconds limit) = 0;
};

}  // namespace desktop::wizard
