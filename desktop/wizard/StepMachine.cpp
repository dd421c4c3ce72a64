// Showing, refreshing and leaving the steps, and moving between them.
#include "desktop/wizard/PathRules.h"
#include "desktop/wizard/StringTable.h"
#include "desktop/wizard/Wizard.h"

namespace desktop::wizard {

// Row 0 belongs to step 1. The string ids don't run in step order: step 2 uses 106 and step 5 uses
// 102.
void Wizard::BuildStepTable() {
  // Header string id and whether Back is allowed, per step.
  constexpr std::pair<int, bool> rows[8] = {{101, false}, {106, true}, {107, true}, {108, true},
                                            {102, true},  {103, true}, {104, false}, {105, false}};
  for (size_t i = 0; i < 8; ++i) s_.mvarSteps[i] = StepRow{LoadResString(rows[i].first), rows[i].second};
}

// ShowStep must stay last. Entering a step may override the buttons set here, and step 6 may carry
// out a pending Back, which refreshes the earlier step from inside this call; anything done
// afterwards would act on that step.
void Wizard::RefreshStep() {
  const StepRow& row = s_.mvarSteps[static_cast<size_t>(s_.mintStep - 1)];
  c_.btnBack.SetEnabled(row.canGoBack);
  UpdateNavigationButtons();
  c_.lblHeader.SetCaption(row.header);
  c_.window.SetCaption(WizardCaption(CARTALUNE_VERSION_MAJOR, CARTALUNE_VERSION_MINOR));
  ShowStep();
}

// Undoes PutAwayPage for the current step and then runs its entry code. Steps 3, 4 and 5 have
// none.
void Wizard::ShowStep() {
  Page& page = c_.picStep[static_cast<size_t>(s_.mintStep - 1)];
  page.SetLeft(Page::kInView);
  page.SetEnabled(true);
  page.SetVisible(true);
  s_.mlngHelpContext = s_.mintStep * 1000;
  switch (s_.mintStep) {
    case 1: EnterStep1(); break;
    case 2: EnterStep2(); break;
    case 6: EnterStep6(); break;
    case 7: EnterStep7(); break;
    case 8: EnterStep8(); break;
    default: break;
  }
}

void Wizard::EnterStep1() {
  LoadDefaults();
  c_.btnNext.SetVisible(true);
  c_.btnNext.SetDefault(false);
  c_.btnNext.SetEnabled(false);
  c_.btnCancel.SetEnabled(true);
  routines_->ForgetCurrentEntry();
  c_.edtNewProjectName.SetText({});
  c_.btnNew.SetVisible(true);
  c_.btnNew.SetEnabled(false);
  c_.btnNew.SetDefault(false);
  // New objects are made instead of emptying the old ones, so another holder of the old pointers
  // keeps its contents.
  s_.mobjSettings = std::make_shared<fendrake::Attributes>();
  s_.mobjSavedFiles = std::make_shared<fendrake::Attributes>();
}

void Wizard::EnterStep2() {
  s_.mblnAsked = false;
  c_.chkXMLOutput.SetEnabled(true);
  c_.btnNext.SetVisible(true);
  for (form::Control* control :
       std::initializer_list<form::Control*>{&c_.lbl2Page2, &c_.btnBrowseOutput, &c_.edtOutputDirectory,
                                             &c_.edtFileName, &c_.lblFile}) {
    control->SetVisible(true);
  }
  // A project named on the command line reaches this step before the
  // window is first shown.
  if (!ports_.window.IsVisible()) ports_.window.Show();
  c_.btnNext.SetEnabled(CanGoNext());
  if (c_.btnNext.Enabled()) c_.btnNext.SetFocus();
  c_.edtDialect.SetListIndex(c_.edtDialect.ListIndex());
  c_.btnCancel.SetEnabled(true);
}

void Wizard::EnterStep6() {
  // The walk lets the host run, so Back can be clicked in the middle of it. While this flag is
  // set, Wizard::Back only notes the request.
  s_.mblnBuildingTree = true;
  c_.ctlFileView.SetEnabled(false);
  // BuildFolderTree reads the source folder from the state, not from the box, so it has to be
  // copied before the call.
  s_.mstrSourceFolder = WithoutTrailingSeparator(c_.edtDirectory.Text());
  s_.mstrOutputFolder = WithoutTrailingSeparator(c_.edtOutputDirectory.Text());
  s_.mstrOutputFile = c_.edtFileName.Text();
  ports_.window.Repaint();
  routines_->BuildFolderTree();
  c_.btnFinish.SetEnabled(CanFinish());
  c_.btnNext.SetEnabled(CanGoNext());
  c_.ctlFileView.SetEnabled(true);
  c_.btnCancel.SetEnabled(true);
  // A Back noted during the walk disabled this button.
  c_.btnBack.SetEnabled(true);
  const int32_t selected = routines_->CountSelectedFiles();
  if (selected == 0) {
    if (c_.ctlFileView.Visible()) c_.ctlFileView.SetFocus();
  } else if (selected == c_.ctlFileView.NodeCount()) {
    c_.btnFinish.SetFocus();
  }
  // Lowered before RunPendingRequest, or the Back it calls would only be noted again instead of
  // carried out.
  s_.mblnBuildingTree = false;
  routines_->RunPendingRequest();
}

void Wizard::EnterStep7() {
  c_.lblOutput.SetCaption(U"Project Name: " + s_.mstrOutputFile + U"\r\n\r\nDestination: " + s_.mstrOutputFolder);
  c_.lblInput.SetCaption(U"Source: " + s_.mstrSourceFolder);
  c_.btnFinish.SetEnabled(false);
  c_.Picture3.SetVisible(false);
  c_.Picture2.SetVisible(true);
  c_.lblProcName.SetCaption(U"Loading file list ...");
  c_.lblProcName.SetVisible(true);
  ports_.window.Repaint();
  // Holds for as long as step 7 is shown; LeaveStep takes it back.
  s_.mblnCloseWithoutAsking = true;
  c_.btnCancel.SetEnabled(true);
  routines_->PrepareRunFiles();
}

void Wizard::EnterStep8() {
  if (c_.btnExit.Value()) {
    c_.btnExit.RaiseClick();
  } else {
    c_.btnExit.SetValue(true);
  }
  c_.btnCancel.SetEnabled(false);
  c_.btnFinish.SetFocus();
  c_.btnFinish.SetCaption(U"Close");
}

// Mode 1 is forward and mode 2 is back. Only going forward from step 4 (output) or step 5 (source)
// runs checks, so going back is never refused. When a check fails, the page stays in view.
bool Wizard::LeaveStep(int lngMode) {
  bool ok = false;
  switch (s_.mintStep) {
    case 1:
      c_.btnNew.SetVisible(false);
      c_.btnNew.SetDefault(false);
      c_.btnNext.SetDefault(true);
      ok = true;
      break;
    case 2:
    case 3:
    case 8: ok = true; break;
    case 4: ok = lngMode != 1 || ValidateLocations(false); break;
    case 5: ok = lngMode != 1 || ValidateLocations(true); break;
    case 6:
      // Going forward, EnterStep7 makes this call instead.
      if (lngMode == 2) routines_->PrepareRunFiles();
      ports_.window.Repaint();
      ok = true;
      break;
    case 7:
      s_.mblnCloseWithoutAsking = false;
      c_.btnBack.SetEnabled(true);
      c_.btnFinish.SetEnabled(false);
      ports_.window.Repaint();
      ok = true;
      break;
    default: break;
  }
  if (ok) PutAwayPage(s_.mintStep);
  return ok;
}

void Wizard::PutAwayPage(int step) {
  Page& page = c_.picStep[static_cast<size_t>(step - 1)];
  page.SetLeft(Page::kPutAway);
  page.SetEnabled(false);
  ports_.window.Repaint();
}

// Unlike Next, which stops at step 7, this can move on to step 8.
void Wizard::AdvanceAfterRun() {
  if (!LeaveStep(1)) return;
  if (s_.mintStep < 8) ++s_.mintStep;
  RefreshStep();
}

void Wizard::UpdateNavigationButtons() {
  // Finish first: the path checks behind it disable Next on their way.
  c_.btnFinish.SetEnabled(CanFinish());
  c_.btnNext.SetEnabled(CanGoNext());
}

// Tree and saved selection are emptied together because CanFinish counts either one as chosen
// files. The selection object is created here if there is none yet; the tree code uses it without
// a null test.
void Wizard::ResetFileSelection() {
  c_.ctlFileView.ClearNodes();
  if (s_.mobjSelectedFiles) {
    s_.mobjSelectedFiles->RemoveAll();
  } else {
    s_.mobjSelectedFiles = std::make_shared<fendrake::Attributes>();
  }
  UpdateNavigationButtons();
}

void Wizard::Next() {
  if (!LeaveStep(1)) return;
  if (s_.mintStep < 7) ++s_.mintStep;
  RefreshStep();
}

// A second Back while one is pending is dropped. During the tree walk the request is only noted,
// and RunPendingRequest calls this again once the tree is finished.
void Wizard::Back() {
  if (s_.mblnBackPending) return;
  if (s_.mblnBuildingTree) {
    ports_.window.SetBusy(true);
    c_.btnBack.SetEnabled(false);
    s_.mblnBackPending = true;
    return;
  }
  if (s_.mintStep == 2) routines_->LeaveProject();
  // The result can be ignored, since mode 2 succeeds for every step from 1 to 8.
  LeaveStep(2);
  if (s_.mintStep > 1) --s_.mintStep;
  RefreshStep();
}

}  // namespace desktop::wizard
