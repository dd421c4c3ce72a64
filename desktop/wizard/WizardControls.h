#pragma once
// The controls of the wizard's window: eight step pages, the header band and
// the button row, with the captions and tool tips the user sees. Names are
// the ones the settings table and the project file loaders look up.
#include <array>

#include "desktop/form/Button.h"
#include "desktop/form/CaptionedControl.h"
#include "desktop/form/CheckBox.h"
#include "desktop/form/ComboBox.h"
#include "desktop/form/Form.h"
#include "desktop/form/OptionButton.h"
#include "desktop/form/ProgressBar.h"
#include "desktop/form/TextBox.h"
#include "desktop/form/TreeView.h"

namespace desktop::wizard {

using form::Button;
using form::CheckBox;
using form::ComboBox;
using form::Frame;
using form::Label;
using form::OptionButton;
using form::OptionGroup;
using form::Page;
using form::ProgressBar;
using form::TextBox;
using form::TreeView;

struct WizardControls {
  WizardControls();
  WizardControls(const WizardControls&) = delete;
  WizardControls& operator=(const WizardControls&) = delete;

  form::Form form;

  // The window itself (its caption).
  form::CaptionedControl window{"Wizard"};
  // Header band and pages; picStep[n - 1] belongs to step n.
  Frame Picture1{"Picture1"};
  Label lblHeader{"lblHeader"};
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

  // Step 2: title, dialect, object types.
  Label lblProjectName{"lblProjectName"};
  TextBox edtProjectName{"edtProjectName"};
  Label lblDialect{"lblDialect"};
  ComboBox edtDialect{"edtDialect", ComboBox::Style::Editable};
  CheckBox chkCaseSensitive{"chkCaseSensitive"};
  Frame frmObjects{"frmObjects"};
  CheckBox chkProcs{"chkProcs"};
  CheckBox chkTables{"chkTables"};
  CheckBox chkTriggers{"chkTriggers"};
  CheckBox chkViews{"chkViews"};
  CheckBox chkIndicies{"chkIndicies"};
  CheckBox chkFunctions{"chkFunctions"};
  CheckBox chkUDT{"chkUDT"};
  CheckBox chkSecurity{"chkSecurity"};
  CheckBox chkGeneric{"chkGeneric"};
  CheckBox chkParseRDL{"chkParseRDL"};
  Frame frmIgnoreDrop{"frmIgnoreDrop"};
  CheckBox chkDropProcs{"chkDropProcs"};
  CheckBox chkDropTables{"chkDropTables"};
  CheckBox chkDropTriggers{"chkDropTriggers"};
  CheckBox chkDropView{"chkDropView"};
  CheckBox chkDropIndices{"chkDropIndices"};
  CheckBox chkDropFunction{"chkDropFunction"};

  // Step 3: SQL options.
  CheckBox chkIncludeTemps{"chkIncludeTemps"};
  CheckBox chkSuppressTemp{"chkSuppressTemp"};
  CheckBox chkIncludeTempInToc{"chkIncludeTempInToc"};
  CheckBox chkExtendedProperties{"chkExtendedProperties"};
  CheckBox chkIncludeEMSource{"chkIncludeEMSource"};
  CheckBox chkRaiseError{"chkRaiseError"};
  CheckBox chkProcessDynSQL{"chkProcessDynSQL"};
  CheckBox chkIncludeDynamicSQLExec{"chkIncludeDynamicSQLExec"};
  CheckBox chkIncludeDynSQLCreate{"chkIncludeDynSQLCreate"};
  Label lblSpaces{"lblSpaces"};
  ComboBox edtSpaces{"edtSpaces", ComboBox::Style::ListOnly};
  CheckBox chkOverride{"chkOverride"};

  // Step 4: output location, formats and options.
  Label lbl2Page2{"lbl2Page2"};
  TextBox edtOutputDirectory{"edtOutputDirectory"};
  Button btnBrowseOutput{"btnBrowseOutput"};
  Label lblFile{"lblFile"};
  TextBox edtFileName{"edtFileName"};
  CheckBox chkOutputRelative{"chkOutputRelative"};
  Frame frmOutputFormats{"frmOutputFormats"};
  CheckBox chkCHMOutput{"chkCHMOutput"};
  CheckBox chkHTMLOutput{"chkHTMLOutput"};
  CheckBox chkXMLOutput{"chkXMLOutput"};
  CheckBox chkPDFOutput{"chkPDFOutput"};
  CheckBox chkModern{"chkModern"};
  CheckBox chkLaunchCHM{"chkLaunchCHM"};
  CheckBox chkLaunchPDF{"chkLaunchPDF"};
  Label lblPageSize{"lblPageSize"};
  ComboBox cblPaegSize{"cblPaegSize", ComboBox::Style::Editable};
  Frame frmOptions{"frmOptions"};
  CheckBox chkHideEncryptedSource{"chkHideEncryptedSource"};
  CheckBox chkCleanup{"chkCleanup"};
  CheckBox chkAnyUser{"chkAnyUser"};
  CheckBox chkIncludeSource{"chkIncludeSource"};
  CheckBox chkColorCode{"chkColorCode"};
  CheckBox chkShowSource{"chkShowSource"};

  // Step 5: source location, file types, selection.
  Frame frmSourceLocation{"frmSourceLocation"};
  OptionGroup sourceKind;
  OptionButton chkSourceDir{"chkSourceDir", sourceKind};
  OptionButton chkExternal{"chkExternal", sourceKind};
  Label lblSourceDir{"lblSourceDir"};
  TextBox edtDirectory{"edtDirectory"};
  Button btnBrowse{"btnBrowse"};
  CheckBox chkRecurse{"chkRecurse"};
  Label lblFileList{"lblFileList"};
  TextBox edtExternalFileList{"edtExternalFileList"};
  Button btnBrowseExternal{"btnBrowseExternal"};
  Frame ctlFrame{"ctlFrame"};
  CheckBox chkSQL{"chkSQL"};
  CheckBox chkTSQ{"chkTSQ"};
  CheckBox chkSSQ{"chkSSQ"};
  CheckBox chkTXT{"chkTXT"};
  CheckBox chkQuery{"chkQuery"};
  CheckBox chkDB{"chkDB"};
  CheckBox chkSP{"chkSP"};
  CheckBox chkRDL{"chkRDL"};
  CheckBox chkXML{"chkXML"};
  Label lblCustom{"lblCustom"};
  TextBox edtExtension{"edtExtension"};
  Frame ctlFrameFileSelection{"ctlFrameFileSelection"};
  OptionGroup fileSelection;
  OptionButton chkAllFiles{"chkAllFiles", fileSelection};
  OptionButton chkSelectFiles{"chkSelectFiles", fileSelection};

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

  // The button row.
  Button btnBack{"btnBack"};
  Button btnNext{"btnNext"};
  Button btnFinish{"btnFinish"};
  Button btnCancel{"btnCancel"};
  Button btnHelp{"btnHelp"};

  // The object-type boxes, any of which lets a project be documented.
  std::array<CheckBox*, 10> ObjectTypes();
  // The output formats, one of which a run needs.
  std::array<CheckBox*, 4> OutputFormats();
};

}  // namespace desktop::wizard
