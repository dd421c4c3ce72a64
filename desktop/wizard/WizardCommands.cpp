// The button row, the Escape key, help, the completion choices and closing
// the window.
#include <filesystem>

#include "desktop/wizard/Wizard.h"
#include "platform/Paths.h"

namespace desktop::wizard {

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
  if (run_ != nullptr) {
    run_->Finish();
    return;
  }
  WriteLog(U"The run from the wizard is not part of this build.", 0);
}

void Wizard::Cancel() { ports_.window.Close(); }

void Wizard::KeyDown(int keyCode) {
  if (keyCode == kEscapeKey) Cancel();
}

void Wizard::Help() {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(platform::ResolvePath(s_.mstrHelpFile), ec)) {
    Message(U"The help file " + s_.mstrHelpFile + U" was not found.", MessageButtons::Ok, MessageIcon::Critical,
            kProgramName);
    return;
  }
  ports_.help.ShowHelp(platform::PathText(platform::ResolvePath(s_.mstrHelpFile)), s_.mlngHelpContext);
}

bool Wizard::QueryUnload() {
  if (s_.mintStep == 7 && !s_.mblnCloseWithoutAsking) {
    if (Message(U"Do you wish to Abort processing?", MessageButtons::YesNo, MessageIcon::Question, kProgramName) ==
        MessageAnswer::Yes) {
      Message(U"Processing will abort at the end of the current action.  Please wait.", MessageButtons::Ok,
              MessageIcon::Information, kProgramName);
      if (!s_.mblnAbortRequested) {
        c_.lblHeader.SetCaption(c_.lblHeader.Caption() +
                                U"\r\nAborting processing.  Please wait for operations on this file to complete. ");
      }
      s_.mblnAbortRequested = true;
      if (run_ != nullptr) run_->RequestAbort();
    } else {
      s_.mblnAbortRequested = false;
    }
    return false;
  }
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

void Wizard::Unload() {
  if (s_.mblnUnloaded) return;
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
