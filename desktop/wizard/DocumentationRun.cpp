#include "desktop/wizard/DocumentationRun.h"

#include "desktop/options/SettingsSchema.h"
#include "desktop/wizard/StepTicker.h"
#include "engine/run/ProjectRun.h"
#include "engine/run/ProjectRunSteps.h"
#include "engine/run/help/PDFOutput.h"
#include "fendrake/EngineHost.h"
#include "fendrake/Parser.h"
#include "platform/EngineError.h"
#include "platform/OutOfMemory.h"

namespace desktop::wizard {
namespace {

constexpr int32_t kErrCannotCreateObject = 429;
constexpr int32_t kErrInternal = 51;
constexpr size_t kShortPathLength = 30;
constexpr char32_t kRunCompleted[] = U"Processing has completed.";
constexpr char32_t kRunFailed[] = U"Processing has completed with errors.";
constexpr char32_t kRunStopped[] = U"Processing has stopped with an error.";
constexpr char32_t kRunAborted[] = U"Processing aborted.";
// The part of the overall bar that the compiled outputs fill.
constexpr int32_t kCompiledFrom = 93;
constexpr int32_t kCompiledTo = 96;

// A stop asked for, seen by the worker between two steps of the run.
struct RunStopped {};

bool IsSeparator(char32_t c) { return c == U'/' || c == U'\\'; }

// Where the last `parts` components of a path begin (at their separator).
size_t TailStart(const Text& path, int parts) {
  size_t pos = path.size();
  for (int i = 0; i < parts; ++i) {
    if (pos == 0) return Text::npos;
    const size_t found = path.find_last_of(U"/\\", pos - 1);
    if (found == Text::npos) return Text::npos;
    pos = found;
  }
  return pos;
}

void ListValues(const fendrake::AttributesPtr& list, std::vector<Text>& out) {
  if (!list) return;
  for (const auto& item : list->Items()) out.push_back(item->Value);
}

}  // namespace

Text RunProjectName(const Text& projectNameBox, const Text& outputFile) {
  const Text name = platform::TrimBlanks(projectNameBox);
  return name.empty() ? TextBeforeFirstDot(outputFile) : name;
}

Text ShortenedPath(const Text& path, int parts) {
  if (path.size() <= kShortPathLength) return path;
  const size_t tail = TailStart(path, parts);
  if (tail == Text::npos) return path;
  Text prefix = path.substr(0, 3);
  if (IsSeparator(path.front())) {
    const size_t cut = path.find_first_of(U"/\\", 2);
    if (cut != Text::npos) prefix = path.substr(0, cut + 1);
  }
  return prefix + U"..." + path.substr(tail);
}

Text InstallationFolder(Wizard& wizard) {
  return fendrake::InstallationFolderOf(
      platform::TrimBlanks(wizard.Ports().settings.GetValue(form::RootKey::LocalMachine, options::kSystemRootValue)),
      wizard.Start().programFolder);
}

std::vector<RunSetting> RunSettings(Wizard& wizard, const Text& projectName) {
  const WizardControls& c = wizard.Controls();
  const WizardState& s = wizard.State();
  const auto set = [](const form::CheckBox& box) { return box.Value() != 0; };
  const bool chm = (c.chkCHMOutput.Value() & (s.mblnHTMLHelpAvailable ? -1 : 0)) != 0;
  return {
      {U"DestinationPath", s.mstrOutputFolder},
      {U"SourcePath", s.mstrSourceFolder},
      {U"ProjectName", projectName},
      {U"ProjectFile", s.mstrOutputFile},
      {U"ForceOverride", set(c.chkOverride)},
      {U"ShowSourceFilename", set(c.chkShowSource)},
      {U"CaseSensitive", set(c.chkCaseSensitive)},
      {U"DefaultNull", true},
      {U"AnyUser", set(c.chkAnyUser)},
      {U"IncludeSource", set(c.chkIncludeSource)},
      {U"LaunchHelp", set(c.chkLaunchCHM)},
      {U"LaunchPDF", set(c.chkLaunchPDF)},
      {U"Colorize", set(c.chkColorCode)},
      {U"SpaceCount", static_cast<int32_t>(c.edtSpaces.ListIndex() + 1)},
      {U"ParseIndicies", set(c.chkIndicies)},
      {U"ParseProcs", set(c.chkProcs)},
      {U"ParseTables", set(c.chkTables)},
      {U"ParseTriggers", set(c.chkTriggers)},
      {U"ParseViews", set(c.chkViews)},
      {U"ParseFunctions", set(c.chkFunctions)},
      {U"ParseUDTs", set(c.chkUDT)},
      {U"ParseRaiseErrors", set(c.chkRaiseError)},
      {U"ParseRoles", set(c.chkSecurity)},
      {U"ParseGeneric", set(c.chkGeneric)},
      {U"ParseRDL", set(c.chkParseRDL)},
      {U"IgnoreDropFunctions", set(c.chkDropFunction)},
      {U"IgnoreDropIndicies", set(c.chkDropIndices)},
      {U"IgnoreDropProcs", set(c.chkDropProcs)},
      {U"IgnoreDropTables", set(c.chkDropTables)},
      {U"IgnoreDropTriggers", set(c.chkDropTriggers)},
      {U"IgnoreDropViews", set(c.chkDropView)},
      {U"IncludeTemps", set(c.chkIncludeTemps)},
      {U"UseExtendedProperties", set(c.chkExtendedProperties)},
      {U"SystemRoot", InstallationFolder(wizard)},
      {U"ClassicOutput", c.chkModern.Value() == 0},
      {U"IncludeEMSource", set(c.chkIncludeEMSource)},
      {U"HideEncryptedSource", set(c.chkHideEncryptedSource)},
      {U"Dialect", static_cast<int32_t>(c.edtDialect.ListIndex() + 1)},
      {U"SuppressTempDataModifications", set(c.chkSuppressTemp)},
      {U"IncludeTempObjectsInToC", set(c.chkIncludeTempInToc)},
      {U"ProcessDynamicSQL", set(c.chkProcessDynSQL)},
      {U"IncludeDynamicSQLCreate", set(c.chkIncludeDynSQLCreate)},
      {U"IncludeDynamicSQLInOutput", set(c.chkIncludeDynamicSQLExec)},
      {U"HTMLOutput", set(c.chkHTMLOutput)},
      {U"CHMOutput", chm},
      {U"PDFOutput", set(c.chkPDFOutput)},
      {U"PageSize", c.cblPaegSize.Text()},
  };
}

DocumentationRun::DocumentationRun(Wizard& wizard, RunRelay& relay, EngineMaker makeEngine)
    : w_(wizard),
      relay_(relay),
      makeEngine_(std::move(makeEngine)),
      progress_(wizard.Controls(), wizard.Ports().clock),
      events_(wizard, progress_) {
  if (!makeEngine_) makeEngine_ = [this] { return MakeGeneratorEngine(w_.Ports().engine); };
}

DocumentationRun::~DocumentationRun() {
  if (running_) RequestAbort();
  Join();
}

void DocumentationRun::Join() {
  if (worker_.joinable() && worker_.get_id() != std::this_thread::get_id()) worker_.join();
}

void DocumentationRun::RequestAbort() {
  abort_ = true;
  if (running_) engine_->Interrupt();
}

bool DocumentationRun::EndsWithin(std::chrono::milliseconds limit) {
  if (!running_) return true;
  std::unique_lock lock(endMutex_);
  return endSignal_.wait_for(lock, limit, [this] { return workEnded_; });
}

void DocumentationRun::CancelAbort() {
  abort_ = false;
  if (running_) engine_->TakeBackInterrupt();
}

// ---- the window's side ----------------------------------------------------

void DocumentationRun::RunDocumentation() {
  if (running_) return;
  WizardControls& c = w_.Controls();
  const bool external = c.chkExternal.Value();
  ShowStart();
  const auto& list = external ? w_.State().mobjExternalFiles : w_.State().mobjSelectedFiles;
  if (!FileListReady(external, list ? static_cast<size_t>(list->Count()) : 0)) return;
  const WizardState& s = w_.State();
  if (!OldOutputDeleted(s.mstrOutputFolder + U"/" + s.mstrOutputFile)) return;
  if (c.chkPDFOutput.Value() == 1 &&
      !OldOutputDeleted(s.mstrOutputFolder + U"/" + fendrake::PDFOutputName(s.mstrOutputFile))) {
    return;
  }
  RunSnapshot snapshot = TakeSnapshot(external);
  engine_ = makeEngine_();
  if (!engine_) {
    EngineFailed(kErrCannotCreateObject, U"The documentation engine could not be created.");
    return;
  }
  abort_ = false;
  running_ = true;
  {
    const std::lock_guard lock(endMutex_);
    workEnded_ = false;
  }
  worker_ = std::thread([this, snapshot = std::move(snapshot)] { Work(snapshot); });
}

void DocumentationRun::ShowStart() {
  WizardControls& c = w_.Controls();
  WizardState& s = w_.State();
  c.lblOutput.SetCaption(U"Project Name: " + s.mstrOutputFile + U"\r\nDestination: " + s.mstrOutputFolder +
                         U"\r\nSource: " + s.mstrSourceFolder);
  c.lblInput.SetCaption({});
  s.mblnCloseWithoutAsking = false;
  w_.Ports().window.SetBusy(true);
  c.btnBack.SetEnabled(false);
  c.btnFinish.SetEnabled(false);
  c.lblHeader.SetCaption(U"Processing files ...");
  c.lblProcName.SetCaption({});
  c.lblProcName.SetVisible(true);
  c.Picture2.SetVisible(true);
  progress_.Start();
  w_.Ports().window.Repaint();
}

bool DocumentationRun::FileListReady(bool external, size_t count) {
  if (count > 0) return true;
  WizardControls& c = w_.Controls();
  const Text text =
      external ? Text(U"The external file list you specified does not contain any files, or the files listed in it "
                      U"were not found..\r\nPress 'Retry' to return to the project options step, or press 'Cancel' "
                      U"to abort processing.")
               : Text(U"You have not selected any files to process.\r\nPress 'Retry' to return to the file "
                      U"selection step, or press 'Cancel' to abort processing.");
  const form::MessageAnswer answer = w_.Ports().messages.Show(
      {text, U"No files to process", form::MessageButtons::RetryCancel, form::MessageIcon::None});
  if (answer != form::MessageAnswer::Retry) {
    EndProgram();
    return false;
  }
  w_.Ports().window.SetBusy(false);
  w_.LeaveStep(2);
  w_.State().mintStep = external ? 2 : 6;
  if (!external && c.chkAllFiles.Value()) {
    w_.Ports().messages.Show({U"You have chosen to have Cartalune automatically process all files, but no files "
                              U"were found meeting the specified file mask.  Cartalune has entered into select "
                              U"specific files mode.",
                              U"All files option checked", form::MessageButtons::OkCancel, form::MessageIcon::None});
    c.chkAllFiles.SetValue(false);
    c.chkSelectFiles.SetValue(true);
  }
  w_.RefreshStep();
  return false;
}

bool DocumentationRun::OldOutputDeleted(const Text& path) {
  while (fendrake::CheckOldOutput(path) != 0) {
    const form::MessageAnswer answer = w_.Ports().messages.Show(
        {platform::ReplaceAll(U"The output file %s is currently either read-only or open or you do not have "
                              U"sufficient permission to modify it.\r\nCartalune will not be able to compile a new "
                              U"version until this is resolved.\r\n\r\nPress Abort to exit, Ignore to continue, or "
                              U"Retry if you have resolved the situation.",
                              U"%s", path),
         U"Output file locked", form::MessageButtons::AbortRetryIgnore, form::MessageIcon::None});
    if (answer == form::MessageAnswer::Ignore) return true;
    if (answer != form::MessageAnswer::Retry) {
      EndProgram();
      return false;
    }
  }
  return true;
}

RunSnapshot DocumentationRun::TakeSnapshot(bool external) {
  WizardControls& c = w_.Controls();
  WizardState& s = w_.State();
  RunSnapshot snap;
  s.mstrProjectName = RunProjectName(c.edtProjectName.Text(), s.mstrOutputFile);
  snap.settings = RunSettings(w_, s.mstrProjectName);
  snap.external = external;
  ListValues(external ? s.mobjExternalFiles : s.mobjSelectedFiles, snap.files);
  snap.sourceFolder = s.mstrSourceFolder;
  snap.sourceDisplay = ShortenedPath(s.mstrSourceFolder, 1);
  snap.outputFile = s.mstrOutputFile;
  snap.helpCompilerFolder = s.gstrHelpCompilerFolder;
  snap.xmlProgId = s.gstrXMLProgID;
  snap.chm = c.chkCHMOutput.Value() == 1;
  snap.xml = c.chkXMLOutput.Value() == 1;
  snap.pdf = c.chkPDFOutput.Value() == 1;
  snap.cleanup = c.chkCleanup.Value() == 1;
  events_.SetSourceDisplay(snap.sourceDisplay);
  return snap;
}

// Ends the program: the window closes without the abort question.
void DocumentationRun::EndProgram() {
  w_.Ports().window.SetBusy(false);
  w_.State().mblnCloseWithoutAsking = true;
  w_.Ports().window.Close();
}

void DocumentationRun::Release() {
  Join();
  engine_.reset();
  running_ = false;
  w_.Ports().window.SetBusy(false);
}

void DocumentationRun::ConfigurationError() {
  Release();
  w_.Ports().messages.Show({U"One or more required configuration files is missing.  Cartalune cannot continue.\r\n"
                            U"Please reinstall, or contact technical support.",
                            U"Cartalune Configuration Error", form::MessageButtons::Ok, form::MessageIcon::Critical});
  w_.AdvanceAfterRun();
  ShowOutcome(kRunStopped);
}

void DocumentationRun::Completed(const Text& problems, const Text& projectFiles, bool external) {
  Release();
  if (!problems.empty()) {
    w_.WriteLog(kRunFailed + problems, 0);
    w_.Ports().messages.Show({kRunFailed + problems + U"\r\nSee the log for details.",
                              kProgramName, form::MessageButtons::Ok, form::MessageIcon::Exclamation});
  }
  w_.AdvanceAfterRun();
  ShowOutcome(problems.empty() ? kRunCompleted : kRunFailed);
  WizardState& s = w_.State();
  s.mobjSelectedFiles = std::make_shared<fendrake::Attributes>();
  if (!external) s.mobjSelectedFiles->SetAttributeString(projectFiles);
}

void DocumentationRun::Aborted() {
  Release();
  w_.WriteLog(kRunAborted, 0);
  EndProgram();
}

// The engine's error ends the run; the wizard stays usable on step 8, with
// the file list it had.
void DocumentationRun::EngineFailed(int32_t number, const Text& description) {
  Release();
  w_.WriteLog(U"The run ended with error " + platform::ToText(number) + U": " + description, 0);
  w_.Ports().messages.Show({U"The run ended with an error.\r\nError " + platform::ToText(number) + U": " +
                                description,
                            kProgramName, form::MessageButtons::Ok, form::MessageIcon::Critical});
  w_.AdvanceAfterRun();
  ShowOutcome(kRunStopped);
}

// Step 8 says how the run ended, in its header and above the choices alike.
void DocumentationRun::ShowOutcome(const char32_t* outcome) {
  WizardControls& c = w_.Controls();
  c.lblHeader.SetCaption(outcome);
  c.lblCompleted.SetCaption(Text(outcome) + U"  Please select from one of the following options:");
}

// ---- the worker's side ----------------------------------------------------

void DocumentationRun::Show(std::function<void(Wizard&)> task) {
  relay_.Post([this, task = std::move(task)] { task(w_); });
}

void DocumentationRun::Log(const Text& line) {
  relay_.Post([this, line] { w_.WriteLog(line, 0); });
}

// Where the run used to let the message queue run: a stop request reaches
// the generator here.
void DocumentationRun::StopPoint() {
  if (abort_) engine_->RequestAbort();
}

// Before a step: a stop asked for ends the run instead.
void DocumentationRun::EndIfStopped() {
  if (abort_) throw RunStopped{};
}

void DocumentationRun::Work(const RunSnapshot& snap) {
  struct HookGuard {
    explicit HookGuard(DocumentationRun& run) { fendrake::SetEngineHostHook([&run] { run.StopPoint(); }); }
    ~HookGuard() { fendrake::SetEngineHostHook(nullptr); }
  };
  std::function<void()> end;
  try {
    HookGuard hook(*this);
    engine_->Start(snap.helpCompilerFolder, snap.xmlProgId,
                   std::make_shared<RelayedEvents>(relay_, events_, abort_));
    Log(U"Processing started on project [" + snap.outputFile + U"].");
    if (!engine_->InitOK()) {
      end = [this] { ConfigurationError(); };
    } else {
      for (const RunSetting& setting : snap.settings) engine_->Set(setting);
      Show([](Wizard& w) { w.Controls().lblProcName.SetCaption(U"Loading project configuration ..."); });
      engine_->Step(RunStep::ProcessIni);
      const auto count = static_cast<int32_t>(snap.files.size());
      Show([this, count, output = snap.outputFile, moved = engine_->DestinationPath()](Wizard& w) {
        WizardControls& c = w.Controls();
        c.Picture3.SetVisible(true);
        c.lblInput.SetVisible(true);
        c.Picture1.SetVisible(true);
        progress_.StartFiles(count);
        const Text& destination = moved.empty() ? w.State().mstrOutputFolder : moved;
        c.lblOutput.SetCaption(U"Project Name: " + output + U"\r\n\r\nDestination: " + destination);
      });
      const int32_t read = ProcessFiles(snap);
      Log(U"Beginning online processing");
      engine_->Step(RunStep::ProcessOnline);
      Show([](Wizard& w) { w.Controls().lblInput.SetCaption({}); });
      WriteOutputs(snap);
      EndIfStopped();
      const Text problems = engine_->RunProblems(read, count);
      Show([problems](Wizard& w) {
        w.Controls().lblHeader.SetCaption(problems.empty() ? kRunCompleted : kRunFailed);
      });
      Log(U"Processing completed.");
      EndIfStopped();
      if (snap.chm || snap.pdf) engine_->Step(RunStep::DisplayOutput);
      end = [this, problems, files = engine_->ProjectFiles(), external = snap.external] {
        Completed(problems, files, external);
      };
    }
  } catch (const RunStopped&) {
    end = [this] { Aborted(); };
  } catch (const platform::EngineError& e) {
    end = [this, number = e.Number(), description = e.Description()] { EngineFailed(number, description); };
  } catch (const std::bad_alloc&) {
    end = [this] { EngineFailed(kErrInternal, platform::FromUtf8(platform::kOutOfMemoryMessage)); };
  } catch (const std::exception& e) {
    end = [this, description = platform::FromUtf8(e.what())] { EngineFailed(kErrInternal, description); };
  }
  // A stop asked for ends the run as stopped whatever ended it first: the
  // step that the stop ended fails, and a run may get to its end before its
  // worker sees the stop.
  relay_.Post([this, end = std::move(end)] {
    if (abort_) {
      Aborted();
    } else {
      end();
    }
  });
  WorkEnded();
}

void DocumentationRun::WorkEnded() {
  {
    const std::lock_guard lock(endMutex_);
    workEnded_ = true;
  }
  endSignal_.notify_all();
}

// The number of files that could be read.
int32_t DocumentationRun::ProcessFiles(const RunSnapshot& snap) {
  Log(U"Beginning offline processing");
  int32_t filesRead = 0;
  const size_t count = snap.files.size();
  for (size_t i = 1; i <= count; ++i) {
    const Text& file = snap.files[i - 1];
    const int32_t percent = RoundHalfEven(100.0 * static_cast<double>(i) / static_cast<double>(count));
    const Text shown = ShortenedPath(snap.external ? file : snap.sourceFolder + U"/" + file, 2);
    Show([shown](Wizard& w) { w.Controls().lblInput.SetCaption(U"Source: " + shown); });
    engine_->SetFile(file, snap.external);
    StopPoint();
    if (engine_->ProcessFile()) ++filesRead;
    EndIfStopped();
    Show([this, percent](Wizard&) { progress_.SetFilesDone(percent); });
  }
  Show([](Wizard& w) { w.Controls().lblInput.SetCaption({}); });
  return filesRead;
}

void DocumentationRun::OutputStep(const char32_t* header, RunStep step, int32_t milestone, const Text& a,
                                  const Text& b) {
  EndIfStopped();
  if (header != nullptr) Show([text = Text(header)](Wizard& w) { w.Controls().lblHeader.SetCaption(text); });
  StopPoint();
  engine_->Step(step, a, b);
  if (milestone > 0) Show([this, milestone](Wizard&) { progress_.ShowOverallProgress(milestone); });
}

// A step that tells nothing of its progress: while the worker waits on it,
// the window shows its time and keeps the estimate moving.
void DocumentationRun::WaitStep(const char32_t* header, RunStep step, int32_t milestone, const Text& a,
                                const Text& b) {
  EndIfStopped();
  Show([this, text = Text(header)](Wizard& w) {
    w.Controls().lblHeader.SetCaption(text);
    progress_.StartWaitStep();
  });
  StopPoint();
  {
    const StepTicker ticker(relay_, [this] { progress_.WaitStepTick(); });
    engine_->Step(step, a, b);
  }
  Show([this, milestone](Wizard&) {
    progress_.EndWaitStep();
    progress_.ShowOverallProgress(milestone);
  });
}

void DocumentationRun::WriteOutputs(const RunSnapshot& snap) {
  Log(U"Beginning output compilation.");
  Show([this](Wizard& w) {
    WizardControls& c = w.Controls();
    progress_.ShowOverallProgress(80);
    progress_.StopFileDrive();
    c.btnCancel.SetEnabled(false);
    c.lblProcName.SetCaption({});
    c.pictFileProgress.SetVisible(false);
    c.Picture3.SetVisible(false);
  });
  OutputStep(U"Writing SQL object output ...", RunStep::WriteOutput, 88);
  Show([](Wizard& w) {
    w.Controls().lblProcName.SetCaption({});
    w.Controls().pictFileProgress.SetVisible(false);
  });
  OutputStep(U"Building table of contents ...", RunStep::WriteHHC, 89);
  OutputStep(U"Building index file ...", RunStep::WriteHHK, 90);
  OutputStep(nullptr, RunStep::WriteHHP, 91);
  OutputStep(nullptr, RunStep::WriteDefault, 0);
  OutputStep(nullptr, RunStep::WriteAppliesTo, kCompiledFrom);
  // The compiled outputs share the overall bar from 93 to 96; each moves it
  // on by its share when it ends.
  const int32_t compiled = int32_t{snap.chm} + int32_t{snap.xml} + int32_t{snap.pdf};
  int32_t done = 0;
  const auto share = [&] {
    return kCompiledFrom + RoundHalfEven(static_cast<double>(kCompiledTo - kCompiledFrom) * ++done / compiled);
  };
  const Text xmlFile = fendrake::XMLOutputName(snap.outputFile);
  if (snap.chm) WaitStep(U"Compiling HTML Help ...", RunStep::CompileOutput, share());
  if (snap.xml) WaitStep(U"Compiling XML output ...", RunStep::CompileXMLOutput, share(), xmlFile);
  if (snap.pdf) {
    WaitStep(U"Compiling PDF output ...", RunStep::CompilePDFOutput, share(), xmlFile,
             fendrake::PDFOutputName(snap.outputFile));
  }
  EndIfStopped();
  Show([this](Wizard& w) {
    progress_.ShowOverallProgress(kCompiledTo);
    w.Controls().lblHeader.SetCaption(U"Removing temporary files ... ");
  });
  StopPoint();
  if (snap.cleanup) engine_->Step(RunStep::CleanupFiles);
  Show([this](Wizard&) { progress_.ShowOverallProgress(100); });
}

}  // namespace desktop::wizard
