// The button row, the Escape key, help, the completion choices and closing
// the window.
#include <chrono>

#include "desktop/form/ManualTopics.h"
#include "desktop/wizard/Wizard.h"

namespace desktop::wizard {
namespace {

// How long the close question waits for a stopped run to end: a help
// compiler or PDF writer ended at once is gone within a few tenths of a
// second.
constexpr std::chrono::milliseconds kMomentToStop{1000};

}  // namespace

void Wizard::WireNavigation() {
  c_.btnNext.OnClick([this] { Next(); });
  c_.btnBack.OnClick([this] { Back(); });
  c_.btnFinish.OnClick([this] { Finish(); });
  c_.btnCancel.OnClick([this] { Cancel(); });
  c_.btnHelp.OnClick([this] { Help(); });
  c_.btnExit.OnClick([this] { ChooseCompletion(U"Close", U"Exit Cartalune", false); });
  c_.btnReload.OnClick([this] { ChooseCompletion(U"Continue", U"Reload the project and change options", true); });
  c_.btnRerun.OnClick([this] { ChooseCompletion(U"Continue", U"Rerun the project with the same options", true); });
  c_.btnRestart.OnClick([this] { ChooseCompletion(U"Continue", U"Select a different project and continue", true); });
}

void Wizard::ChooseCompletion(const Text& finishCaption, const Text& finishToolTip, bool cancelEnabled) {
  c_.btnFinish.SetCaption(finishCaption);
  c_.btnFinish.SetToolTip(finishToolTip);
  c_.btnCancel.SetEnabled(cancelEnabled);
}

void Wizard::Finish() {
  if (run_ == nullptr) {
    WriteLog(U"The run from the wizard is not part of this build.", 0);
    return;
  }
  if (run_->Running()) return;
  bool runRequested = false;
  if (s_.mintStep == 8) {
    c_.btnFinish.SetCaption(U"Finish");
    if (c_.btnExit.Value()) {
      // Closing offers to save the project.
      s_.mblnCloseWithoutAsking = true;
      ports_.window.Close();
      return;
    }
    routines_->LeaveProject();
    LeaveStep(1);
    if (c_.btnRerun.Value()) {
      s_.mintStep = 7;
      runRequested = true;
    } else if (c_.btnReload.Value()) {
      s_.mintStep = 2;
    } else {
      routines_->LoadRecentProjects(true);
      s_.mintStep = 1;
      if (s_.mobjSelectedFiles) s_.mobjSelectedFiles->RemoveAll();
    }
  } else {
    runRequested = FinishChecks();
    if (runRequested && s_.mintStep < 7) s_.mintStep = 7;
  }
  RefreshStep();
  if (runRequested && !s_.mblnAbortRequested) {
    CaptureLocations();
    run_->RunDocumentation();
  }
}

// The checks of Finish before step 8; true when a run may start.
bool Wizard::FinishChecks() {
  if (c_.chkExternal.Value()) {
    const bool valid = ValidateExternalList();
    LeaveStep(1);
    if (valid) s_.mintStep = 7;
    return valid;
  }
  if (!ValidateLocations(false) || !ValidateLocations(true)) return false;
  if (s_.mintReturnStep > 0 && s_.mintReturnStep != s_.mintStep) {
    if (!LeaveStep(1)) return false;
    s_.mintStep = s_.mintReturnStep;
  } else if (s_.mintReturnStep == 0) {
    if (!LeaveStep(1)) return false;
  }
  return true;
}

void Wizard::Cancel() { ports_.window.Close(); }

void Wizard::KeyDown(int keyCode) {
  if (keyCode == kEscapeKey) Cancel();
}

void Wizard::Help() {
  const Text missing = form::ShowManual(ports_.help, s_.mstrHelpFile, s_.mlngHelpContext, [this](const Text& message) {
    Message(message, MessageButtons::Ok, MessageIcon::Exclamation, kProgramName);
  });
  if (!missing.empty()) Message(missing, MessageButtons::Ok, MessageIcon::Critical, kProgramName);
}

bool Wizard::QueryUnload() {
  if (s_.mintStep == 7 && !s_.mblnCloseWithoutAsking) return AskToAbortRun();
  if (s_.mblnBuildingTree) {
    Message(U"Processing will abort at the end of the file scan.  Please wait.", MessageButtons::Ok,
            MessageIcon::Information, kProgramName);
    if (!s_.mblnAbortRequested) {
      c_.lblHeader.SetCaption(c_.lblHeader.Caption() +
                              U"\r\nAborting processing.  Please wait for load operations to complete. ");
    }
    s_.mblnAbortRequested = true;
    return false;
  }
  if (s_.mintStep == 7) s_.mblnAbortRequested = true;
  return true;
}

// While the user reads the question or the notice, the window goes on
// showing the run, whose end may come meanwhile: the window then closes as
// asked (on Yes), rather than waiting for a run that is over. The stop goes
// out before the notice, and a help compiler or PDF writer that the run
// waits for is ended at once: the notice waits a moment for the run to end,
// so that it tells a run already stopped as such and asks to wait only for
// one that goes on (a file being read ends first).
bool Wizard::AskToAbortRun() {
  const bool yes = Message(U"Do you wish to Abort processing?", MessageButtons::YesNo, MessageIcon::Question,
                           kProgramName) == MessageAnswer::Yes;
  if (RunOver()) return yes;
  if (!yes) {
    s_.mblnAbortRequested = false;
    if (run_ != nullptr) run_->CancelAbort();
    return false;
  }
  const bool alreadyAsked = s_.mblnAbortRequested;
  s_.mblnAbortRequested = true;
  if (run_ != nullptr) run_->RequestAbort();
  if (run_ != nullptr && run_->EndsWithin(kMomentToStop)) {
    Message(U"Processing has been aborted.  The files written before the abort were kept.", MessageButtons::Ok,
            MessageIcon::Information, kProgramName);
    return true;
  }
  if (!alreadyAsked) {
    c_.lblHeader.SetCaption(c_.lblHeader.Caption() +
                            U"\r\nAborting processing.  Please wait for operations on this file to complete. ");
  }
  Message(U"Processing will abort at the end of the current action.  Please wait.", MessageButtons::Ok,
          MessageIcon::Information, kProgramName);
  return RunOver();
}

// The run has left step 7: it went on to step 8, or it was stopped and the
// program is ending.
bool Wizard::RunOver() const { return s_.mintStep != 7 || s_.mblnCloseWithoutAsking; }

void Wizard::Unload() {
  if (s_.mblnUnloaded) return;
  if (run_ != nullptr) run_->Join();
  if (!s_.mstrOutputFile.empty()) routines_->LeaveProject();
  s_.mblnUnloaded = true;
}

bool Wizard::CloseWindow() {
  if (s_.mblnUnloaded) return true;
  if (!QueryUnload()) return false;
  Unload();
  return true;
}

}  // namespace desktop::wizard
