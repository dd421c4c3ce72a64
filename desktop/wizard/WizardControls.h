#pragma once
// The controls of the wizard's window: the setting controls it shares with
// the settings editor and its own, on eight step pages under a header band,
// with the captions and tool tips the user sees. Names are the ones the
// settings table and the project file loaders look up.
#include <array>

#include "desktop/options/SettingControls.h"

namespace desktop::wizard {

using namespace desktop::form::toolbox;

struct WizardControls : options::SettingControls {
  WizardControls();

  // Header band and pages; picStep[n - 1] belongs to step n.
  Frame Picture1{"Picture1"};
  std::array<Page, 8> picStep{Page{"picStep(0)"}, Page{"picStep(1)"}, Page{"picStep(2)"}, Page{"picStep(3)"},
                              Page{"picStep(4)"}, Page{"picStep(5)"}, Page{"picStep(6)"}, Page{"picStep(7)"}};

  // Step 1: a new project or a recent one.
  Frame Frame4{"Frame4"};
  Label Label5{"Label5"};
  TextBox edtNewProjectName{"edtNewProjectName"};
  Button btnNew{"btnNew"};
  Frame frmPreviousProject{"frmPreviousProject"};
  Label lblRecentProjects{"lblRecentProjects"};
  ComboBox edtPreviousProjects{"edtPreviousProjects", ComboBox::Style::Editable};
  Button btnLoadPrevious{"btnLoadPrevious"};
  Button btnRemoveProject{"btnRemoveProject"};
  Button btnBrowsePrevious{"btnBrowsePrevious"};

  // Step 2: the title (the dialect and object types are shared).
  Label lblProjectName{"lblProjectName"};
  TextBox edtProjectName{"edtProjectName"};

  // Step 4: the output file, the formats' frame, the launch boxes and the
  // page size (the folder, formats and options are shared).
  Label lbl2Page2{"lbl2Page2"};
  Label lblFile{"lblFile"};
  TextBox edtFileName{"edtFileName"};
  Frame frmOutputFormats{"frmOutputFormats"};
  CheckBox chkLaunchCHM{"chkLaunchCHM"};
  CheckBox chkLaunchPDF{"chkLaunchPDF"};
  Label lblPageSize{"lblPageSize"};
  ComboBox cblPaegSize{"cblPaegSize", ComboBox::Style::Editable};
  Frame frmOptions{"frmOptions"};

  // Step 6: the source files.
  TreeView ctlFileView{"ctlFileView"};

  // Step 7: the run's progress.
  Label lblInput{"lblInput"};
  Label lblOutput{"lblOutput"};
  Label lblProcName{"lblProcName"};
  Label lblProgress{"lblProgress"};
  Frame Picture2{"Picture2"};
  ProgressBar pictSystemProgress{"pictSystemProgress"};
  Frame Picture3{"Picture3"};
  ProgressBar pictFileProgress{"pictFileProgress"};
  Label lblFinishTime{"lblFinishTime"};

  // Step 8: what to do after the run.
  Label lblCompleted{"lblCompleted"};
  OptionGroup completion;
  OptionButton btnRerun{"btnRerun", completion};
  OptionButton btnReload{"btnReload", completion};
  OptionButton btnRestart{"btnRestart", completion};
  OptionButton btnExit{"btnExit", completion};

  // The button row (Finish, Cancel and help are shared).
  Button btnBack{"btnBack"};
  Button btnNext{"btnNext"};

  // The object-type boxes, any of which lets a project be documented.
  std::array<CheckBox*, 10> ObjectTypes();
  // The output formats, one of which a run needs.
  std::array<CheckBox*, 4> OutputFormats();
};

}  // namespace desktop::wizard
