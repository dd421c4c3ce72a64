#pragma once
// The controls of the settings editor's window: the header, five tab pages
// and the button row, with the captions the user sees. Names are the ones
// the settings schema gives, so loading and saving find them by name.
#include <array>

#include "desktop/form/Button.h"
#include "desktop/form/CaptionedControl.h"
#include "desktop/form/CheckBox.h"
#include "desktop/form/ComboBox.h"
#include "desktop/form/Form.h"
#include "desktop/form/OptionButton.h"
#include "desktop/form/TabStrip.h"
#include "desktop/form/TextBox.h"

namespace settings_editor {

using desktop::form::Button;
using desktop::form::CheckBox;
using desktop::form::ComboBox;
using desktop::form::Frame;
using desktop::form::Label;
using desktop::form::OptionButton;
using desktop::form::OptionGroup;
using desktop::form::Page;
using desktop::form::TabStrip;
using desktop::form::TextBox;
using platform::Text;
using platform::TextView;

inline constexpr int kTabCount = 5;

struct EditorControls {
  EditorControls();
  EditorControls(const EditorControls&) = delete;
  EditorControls& operator=(const EditorControls&) = delete;

  desktop::form::Form form;

  desktop::form::CaptionedControl window{"frmWizard"};
  Label lblHeader{"lblHeader"};
  TabStrip ctlTabs{"ctlTabs"};
  std::array<Page, kTabCount> picOptions{Page{"picOptions(0)"}, Page{"picOptions(1)"}, Page{"picOptions(2)"},
                                         Page{"picOptions(3)"}, Page{"picOptions(4)"}};

  // Tab 0: project options.
  CheckBox chkCaseSensitive{"chkCaseSensitive"};
  Label lblDialect{"lblDialect"};
  ComboBox edtDialect{"edtDialect", ComboBox::Style::ListOnly};
  Frame frmOutput{"frmOutput"};
  CheckBox chkCHMOutput{"chkCHMOutput"};
  CheckBox chkXMLOutput{"chkXMLOutput"};
  CheckBox chkPDFOutput{"chkPDFOutput"};
  CheckBox chkHTMLOutput{"chkHTMLOutput"};
  CheckBox chkLaunch{"chkLaunch"};
  CheckBox chkCleanup{"chkCleanup"};
  CheckBox chkAnyUser{"chkAnyUser"};
  CheckBox chkIncludeSource{"chkIncludeSource"};
  CheckBox chkColorCode{"chkColorCode"};
  CheckBox chkShowSource{"chkShowSource"};
  CheckBox chkModern{"chkModern"};
  CheckBox chkHideEncryptedSource{"chkHideEncryptedSource"};

  // Tab 1: directories.
  Frame frmSourceLocation{"frmSourceLocation"};
  OptionGroup sourceGroup;
  OptionButton chkSourceDir{"chkSourceDir", sourceGroup};
  Label lblSourceDir{"lblSourceDir"};
  TextBox edtDirectory{"edtDirectory"};
  Button btnBrowse{"btnBrowse"};
  OptionButton chkExternal{"chkExternal", sourceGroup};
  Label lblFileList{"lblFileList"};
  TextBox edtExternalFileList{"edtExternalFileList"};
  Button btnBrowseExternal{"btnBrowseExternal"};
  Label lblOutputDirectory{"lblOutputDirectory"};
  TextBox edtOutputDirectory{"edtOutputDirectory"};
  Button btnBrowseOutput{"btnBrowseOutput"};
  CheckBox chkOutputRelative{"chkOutputRelative"};

  // Tab 2: file options.
  Frame ctlFrame{"ctlFrame"};
  CheckBox chkSQL{"chkSQL"};
  CheckBox chkSP{"chkSP"};
  CheckBox chkSSQ{"chkSSQ"};
  CheckBox chkTSQ{"chkTSQ"};
  CheckBox chkTXT{"chkTXT"};
  CheckBox chkDB{"chkDB"};
  CheckBox chkQuery{"chkQuery"};
  CheckBox chkRDL{"chkRDL"};
  CheckBox chkXML{"chkXML"};
  Label lblCustom{"lblCustom"};
  TextBox edtExtension{"edtExtension"};
  Frame ctlFrameFileSelection{"ctlFrameFileSelection"};
  CheckBox chkRecurse{"chkRecurse"};
  OptionGroup filesGroup;
  OptionButton chkAllFiles{"chkAllFiles", filesGroup};
  OptionButton chkSelectFiles{"chkSelectFiles", filesGroup};

  // Tab 3: SQL objects.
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

  // Tab 4: parser options.
  CheckBox chkOverride{"chkOverride"};
  Label lblSpaces{"lblSpaces"};
  ComboBox edtSpaces{"edtSpaces", ComboBox::Style::ListOnly};
  CheckBox chkIncludeTemps{"chkIncludeTemps"};
  CheckBox chkSuppressTemp{"chkSuppressTemp"};
  CheckBox chkIncludeTempInToc{"chkIncludeTempInToc"};
  CheckBox chkProcessDynSQL{"chkProcessDynSQL"};
  CheckBox chkIncludeDynamicSQLExec{"chkIncludeDynamicSQLExec"};
  CheckBox chkIncludeDynSQLCreate{"chkIncludeDynSQLCreate"};
  CheckBox chkExtendedProperties{"chkExtendedProperties"};
  CheckBox chkIncludeEMSource{"chkIncludeEMSource"};
  CheckBox chkRaiseError{"chkRaiseError"};

  Button btnFinish{"btnFinish"};
  Button btnCancel{"btnCancel"};
  Button btnHelp{"btnHelp"};

 private:
  void RegisterAll();
  void SetCaptions();
};

// The tab captions, header texts and help contexts, by tab index.
struct TabInfo {
  const char32_t* caption;
  const char32_t* header;
  int32_t helpContext;
};
const std::array<TabInfo, kTabCount>& Tabs();

}  // namespace settings_editor
