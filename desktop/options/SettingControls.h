#pragma once
// The controls that show a project's settings, under the names the settings
// schema gives them, in the window of the wizard and of the settings editor
// alike; with the form that names them, the window's caption, its header
// and the Finish, Cancel and help buttons. Each window registers them in its
// own pages with its own captions and adds the controls only it has.
#include <string>

#include "desktop/form/Toolbox.h"

namespace desktop::options {

using namespace form::toolbox;
using platform::Text;

struct SettingControls {
  SettingControls(std::string windowName, ComboBox::Style dialectStyle)
      : window(std::move(windowName)), edtDialect("edtDialect", dialectStyle) {}
  SettingControls(const SettingControls&) = delete;
  SettingControls& operator=(const SettingControls&) = delete;

  // The object-type and ignore-DROP frames on a page with their boxes; the
  // two windows caption the index boxes and the DROP frame differently.
  void PutObjectFrames(Designer& d, form::Control* page, const Text& indices, const Text& dropFrame);

  Form form;
  CaptionedControl window;
  Label lblHeader{"lblHeader"};

  // Dialect and object types.
  Label lblDialect{"lblDialect"};
  ComboBox edtDialect;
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

  // SQL (parser) options.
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

  // Output location, formats and options.
  TextBox edtOutputDirectory{"edtOutputDirectory"};
  Button btnBrowseOutput{"btnBrowseOutput"};
  CheckBox chkOutputRelative{"chkOutputRelative"};
  CheckBox chkCHMOutput{"chkCHMOutput"};
  CheckBox chkHTMLOutput{"chkHTMLOutput"};
  CheckBox chkXMLOutput{"chkXMLOutput"};
  CheckBox chkPDFOutput{"chkPDFOutput"};
  CheckBox chkModern{"chkModern"};
  CheckBox chkHideEncryptedSource{"chkHideEncryptedSource"};
  CheckBox chkCleanup{"chkCleanup"};
  CheckBox chkAnyUser{"chkAnyUser"};
  CheckBox chkIncludeSource{"chkIncludeSource"};
  CheckBox chkColorCode{"chkColorCode"};
  CheckBox chkShowSource{"chkShowSource"};

  // Source location, file types, selection.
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

  // The button row.
  Button btnFinish{"btnFinish"};
  Button btnCancel{"btnCancel"};
  Button btnHelp{"btnHelp"};
};

}  // namespace desktop::options
