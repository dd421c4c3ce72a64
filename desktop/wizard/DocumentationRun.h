#pragma once
// The documentation run started by Finish. The checks that may ask the user
// (the file list, old output files) run on the window's thread; the engine
// work runs on a worker thread fed a snapshot of the wizard's values, and
// everything it has to show (texts, milestones, engine events, the end)
// reaches the window's thread in order through the relay. The window never
// waits on the engine: a close asked for during the run sets a flag that
// the worker hands to the generator at its next stop point and looks at
// after every file and before every output step, and it ends at once a
// help compiler or PDF writer that the worker waits for. A stopped run
// ends the program.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "desktop/wizard/RunEngine.h"
#include "desktop/wizard/RunProgress.h"
#include "desktop/wizard/RunRelay.h"
#include "desktop/wizard/Wizard.h"
#include "desktop/wizard/WizardEvents.h"

namespace desktop::wizard {

// What the worker needs of the wizard, copied before it starts.
struct RunSnapshot {
  std::vector<RunSetting> settings;  // in the order the generator takes them
  std::vector<Text> files;           // the list to process, in list order
  bool external = false;             // files are full paths
  Text sourceFolder;
  Text sourceDisplay;  // the source folder as step 7 shows it
  Text outputFile;
  Text helpCompilerFolder;
  Text xmlProgId;
  // The output gates: a box that is ticked (1), not grayed.
  bool chm = false;
  bool xml = false;
  bool pdf = false;
  bool cleanup = false;
};

// The project title a run passes to the engine: the project name box,
// trimmed, else the output file name before its first dot.
Text RunProjectName(const Text& projectNameBox, const Text& outputFile);
// The folder of the installation files a run reads: the machine store's
// SystemRoot, as the console takes it, else the program's own folder; it
// ends with a separator.
Text InstallationFolder(Wizard& wizard);
// The generator's settings from the wizard's controls, in their order.
std::vector<RunSetting> RunSettings(Wizard& wizard, const Text& projectName);
// A folder or file path of more than 30 characters, shortened for display:
// its first three characters (a path that starts with a separator: up to
// the first separator from the third character on), "..." and its last
// `parts` components.
Text ShortenedPath(const Text& path, int parts);

using EngineMaker = std::function<std::unique_ptr<RunEngine>()>;

class DocumentationRun : public WizardRun {
 public:
  // makeEngine: the engine of a run (the factory port's Parser when empty).
  DocumentationRun(Wizard& wizard, RunRelay& relay, EngineMaker makeEngine = {});
  ~DocumentationRun() override;

  void RunDocumentation() override;
  void RequestAbort() override;
  void CancelAbort() override;
  bool Running() const override { return running_; }
  // Waits for the worker to end (its last posts may still be queued).
  void Join() override;
  bool EndsWithin(std::chrono::milliseconds limit) override;

  RunProgress& Progress() { return progress_; }
  WizardEvents& Events() { return events_; }

 private:
  // The window's side.
  void ShowStart();
  bool FileListReady(bool external, size_t count);
  bool OldOutputDeleted(const Text& path);
  RunSnapshot TakeSnapshot(bool external);
  void EndProgram();
  void Release();
  void ConfigurationError();
  void Completed(const Text& problems, const Text& projectFiles, bool external);
  void Aborted();
  void EngineFailed(int32_t number, const Text& description);
  void ShowOutcome(const char32_t* outcome);

  // The worker's side.
  void Work(const RunSnapshot& snapshot);
  int32_t ProcessFiles(const RunSnapshot& snapshot);
  void WriteOutputs(const RunSnapshot& snapshot);
  void OutputStep(const char32_t* header, RunStep step, int32_t milestone, const Text& a = {}, const Text& b = {});
  void WaitStep(const char32_t* header, RunStep step, int32_t milestone, const Text& a = {}, const Text& b = {});
  void StopPoint();
  void EndIfStopped();
  void Show(std::function<void(Wizard&)> task);
  void Log(const Text& line);
  void WorkEnded();

  Wizard& w_;
  RunRelay& relay_;
  EngineMaker makeEngine_;
  RunProgress progress_;
  WizardEvents events_;
  std::unique_ptr<RunEngine> engine_;
  std::thread worker_;
  std::atomic<bool> abort_{false};
  bool running_ = false;
  // The worker's work is over, its end posted.
  std::mutex endMutex_;
  std::condition_variable endSignal_;
  bool workEnded_ = false;
};

}  // namespace desktop::wizard
