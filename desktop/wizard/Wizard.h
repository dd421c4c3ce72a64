#pragma once
// The wizard that leads a user through a documentation project in eight
// steps: choose or create a project, name it and pick the dialect and object
// types, SQL options, output, source, files, run, and what to do after.
// The logic works on the UI-free controls of WizardControls and reaches the
// outside world only through the ports, so the Qt window and the tests drive
// the same code.
#include <memory>

#include "desktop/form/Ports.h"
#include "desktop/options/FileFilter.h"
#include "desktop/wizard/WizardControls.h"
#include "desktop/wizard/WizardRoutines.h"
#include "desktop/wizard/WizardState.h"
#include "platform/Logger.h"

namespace desktop::wizard {

using form::MessageAnswer;
using form::MessageButtons;
using form::MessageIcon;
using form::RootKey;

// How the program was started.
struct WizardStart {
  Text programFolder;  // the folder of the program (the manual lies below it)
  Text commandLine;    // the arguments joined by a blank
};

// The caption of the wizard's window for a program version.
Text WizardCaption(int major, int minor);
// The text before the first "."; all of it when it has none.
Text TextBeforeFirstDot(const Text& strText);

class Wizard {
 public:
  Wizard(form::Ports ports, WizardStart start);
  Wizard(const Wizard&) = delete;
  Wizard& operator=(const Wizard&) = delete;

  WizardControls& Controls() { return c_; }
  WizardState& State() { return s_; }
  platform::Logger& Log() { return log_; }
  const form::Ports& Ports() const { return ports_; }
  const WizardStart& Start() const { return start_; }
  void SetProjectRoutines(WizardProjectRoutines* routines);
  void SetRun(WizardRun* run) { run_ = run; }

  // Start-up. False when the load failed; the wizard is then unloaded.
  bool Load();
  void SetHTMLHelpAvailable(bool value) { s_.mblnHTMLHelpAvailable = value; }

  // The step machine.
  void ShowStep();
  void RefreshStep();
  // mode 1 forward, 2 back; true when the step may be left (its page is then
  // put away). Never changes the step.
  bool LeaveStep(int lngMode);
  void AdvanceAfterRun();
  void UpdateNavigationButtons();
  void ResetFileSelection();

  // Commands.
  void Next();
  void Back();
  void Finish();
  void Cancel();
  void Help();
  void KeyDown(int keyCode);
  // Whether the window may close now (asks or tells the user as needed).
  bool QueryUnload();
  void Unload();
  // QueryUnload and, when it allows, Unload; true when the wizard closed.
  bool CloseWindow();

  // Step checks.
  bool CanGoNext();
  bool CanFinish();
  bool LocationsQualified();
  bool SourceQualified();
  bool OutputQualified();
  bool AnyObjectTypeSelected();
  bool ValidateLocations(bool blnSource);
  bool ValidateOutputFile();
  bool ValidateSelections();
  bool ValidateOutputFormats();
  bool ValidateExternalList();
  void CaptureLocations();

  // Options.
  void ApplyDialectOptions(int intDialect);
  void UpdateRelativeOption();
  void ShowSourceChoice(bool blnSourceFolder);

  // Browsing.
  Text BuildFileFilter();
  void BrowseSource();
  void BrowseOutput();
  void BrowseExternal();

  // Defaults from the settings store.
  void LoadDefaults();
  void LoadRegistryDefaults(RootKey hive);
  void ReadErrorLevel();

  // Step 1: a new project.
  void CreateProject();

  void WriteLog(const Text& message, int32_t level) { log_.WriteLog(message, level); }

 private:
  void BuildStepTable();
  void WireNavigation();
  void WireOptionRules();
  void WireDialectEvents();
  void WireBrowse();
  void WireProjectChoice();
  bool FinishChecks();
  bool AskToAbortRun();
  bool RunOver() const;

  void LoadFromCommandLine();
  void PutAwayPage(int step);
  void EnterStep1();
  void EnterStep2();
  void EnterStep6();
  void EnterStep7();
  void EnterStep8();
  void ChooseCompletion(const Text& finishCaption, const Text& finishToolTip, bool cancelEnabled);

  // Option rules.
  void ChmOutputClicked();
  void HtmlOutputClicked();
  void ModernClicked();
  void PdfOutputClicked();
  void DynamicSqlClicked();
  void ParseRdlClicked();
  void ExternalClicked();
  void SourceDirClicked();
  void DirectoryChanged();
  void ExtensionChanged();
  void ApplyCurrentDialect();

  // Checks.
  bool OutputChecks();
  bool OutputFolderCreated(const Text& folder);
  void Fail(const Text& message, form::Control* focus, int returnStep, const Text& title = {});
  MessageAnswer Ask(const Text& question, const Text& title);

  // Settings-store loading.
  Text StoredValue(RootKey hive, platform::TextView valueName);
  void LoadStoredSetting(RootKey hive, platform::TextView valueName);

  MessageAnswer Message(const Text& text, MessageButtons buttons, MessageIcon icon, const Text& title);

  form::Ports ports_;
  WizardStart start_;
  WizardControls c_;
  WizardState s_;
  platform::Logger log_{"cartalune", U"Cartalune"};
  WizardProjectRoutines noRoutines_;
  WizardProjectRoutines* routines_ = &noRoutines_;
  WizardRun* run_ = nullptr;
};

// The program's name, which titles its own message boxes.
inline constexpr char32_t kProgramName[] = U"Cartalune";
inline constexpr char32_t kValidationTitle[] = U"Cartalune Validation Error";
inline constexpr int kEscapeKey = 27;

}  // namespace desktop::wizard
