/*
 * Builds the editor's window once, in the constructor: a fixed table supplies the tabs, and each
 * control is then put on the form under its parent with its caption. The table's order and the
 * page array's order are one index, so a tab and its page must move together. Lists are filled
 * before an item is selected in them. Nothing here reads stored settings; the controls start with
 * what is set here and the loading code later finds them by name on the same form.
 */
#include "settings_editor/EditorControls.h"

#include "desktop/form/Designer.h"
#include "desktop/options/DialectCaptions.h"

namespace settings_editor {


// The table is a local static, built on the first call and shared by reference afterwards. A row's
// position is its tab index: row 1, "Directories", goes with picOptions[1].
const std::array<TabInfo, kTabCount>& Tabs() {
  static const std::array<TabInfo, kTabCount> tabs = {{
      {U"Project Options", U"Define the default output options", 2001},
      {U"Directories", U"Select the default location for the source files.", 2002},
      {U"File Options", U"Select the default file type include options for this project.", 2003},
      {U"SQL Objects", U"Select the default SQL objects to include in the project.", 2004},
      {U"Parser Options", U"Select the default SQL parser options.", 2005},
  }};
  return tabs;
}

// The base part is constructed first, so form already exists when the Designer is made from it.
EditorControls::EditorControls() : SettingControls("frmWizard", ComboBox::Style::ListOnly) {
  Designer d(form);
  d.Put(window, nullptr, U"Cartalune Default Settings Manager");
  d.Put(lblHeader, nullptr);
  d.Put(ctlTabs, nullptr);
  // Only the captions are used here; lblHeader is put without text, and the header texts and help
  // contexts stay in the table.
  for (const TabInfo& tab : Tabs()) ctlTabs.AddTab(tab.caption);
  d.Put(btnFinish, nullptr, U"Save");
  d.Put(btnCancel, nullptr, U"Close");
  d.Put(btnHelp, nullptr, U"?");
  // The pages go onto the form before any control that names one of them as its parent.
  for (Page& page : picOptions) d.Put(page, nullptr);

  // page is pointed at the next entry of picOptions before each tab's block. A control put with
  // page sits directly on that tab, while one put with a frame, such as chkLaunch in frmOutput,
  // belongs to the frame.
  Page* page = &picOptions[0];
  d.Put(chkCaseSensitive, page, U"Case sensitive database");
  d.Put(lblDialect, page, U"SQL Dialect:");
  d.Put(edtDialect, page);
  // A list setting is saved as the index of its item, so the order of these names decides which
  // dialect a stored number selects.
  for (const Text& name : desktop::options::DialectNames()) edtDialect.AddItem(name);
  d.Put(frmOutput, page, U" Output options ");
  d.Put(chkCHMOutput, &frmOutput, U"Output a CHM file");
  d.Put(chkXMLOutput, &frmOutput, U"Output an XML file");
  d.Put(chkPDFOutput, &frmOutput, U"Output a PDF file");
  d.Put(chkHTMLOutput, &frmOutput, U"Output an HTML Frameset");
  d.Put(chkLaunch, &frmOutput, U"Launch compiled help");
  d.Put(chkCleanup, &frmOutput, U"Remove temporary files");
  d.Put(chkAnyUser, &frmOutput, U"Allow any user to modify output");
  d.Put(chkIncludeSource, &frmOutput, U"Include source code in output");
  d.Put(chkColorCode, &frmOutput, U"Colorize source code");
  d.Put(chkShowSource, &frmOutput, U"Show source filename in output");
  d.Put(chkModern, &frmOutput, U"Modern MSDN layout");
  d.Put(chkHideEncryptedSource, &frmOutput, U"Hide encrypted source");

  page = &picOptions[1];
  d.Put(frmSourceLocation, page, U" Location of source files: ");
  d.Put(chkSourceDir, &frmSourceLocation, U"Specify source directory");
  d.Put(lblSourceDir, &frmSourceLocation, U"Source directory:");
  d.Put(edtDirectory, &frmSourceLocation);
  d.Put(btnBrowse, &frmSourceLocation, U"...");
  d.Put(chkExternal, &frmSourceLocation, U"Use external file list");
  d.Put(lblFileList, &frmSourceLocation, U"External file list location:");
  d.Put(edtExternalFileList, &frmSourceLocation);
  d.Put(btnBrowseExternal, &frmSourceLocation, U"...");
  d.Put(lblOutputDirectory, page, U"Output directory:");
  d.Put(edtOutputDirectory, page);
  d.Put(btnBrowseOutput, page, U"...");
  d.Put(chkOutputRelative, page, U"Save output location relative to source location");

  page = &picOptions[2];
  d.Put(ctlFrame, page, U" Included file types ");
  // Each box is paired with its caption, and the loop puts them into ctlFrame in this order. The
  // array holds pointers, so the boxes themselves are the ones placed.
  const std::pair<CheckBox*, const char32_t*> fileTypes[] = {
      {&chkSQL, U"SQL"}, {&chkSP, U"SP"},       {&chkSSQ, U"SSQ"}, {&chkTSQ, U"TSQ"}, {&chkTXT, U"TXT"},
      {&chkDB, U"DB"},   {&chkQuery, U"QUERY"}, {&chkRDL, U"RDL"}, {&chkXML, U"XML"},
  };
  for (const auto& [box, type] : fileTypes) d.Put(*box, &ctlFrame, type);
  d.Put(lblCustom, &ctlFrame, U"Custom:");
  d.Put(edtExtension, &ctlFrame);
  d.Put(ctlFrameFileSelection, page, U" File selection options ");
  d.Put(chkRecurse, &ctlFrameFileSelection, U"Look in sub folders (recurse from root folder)");
  d.Put(chkAllFiles, &ctlFrameFileSelection, U"Include all files meeting these criteria");
  d.Put(chkSelectFiles, &ctlFrameFileSelection, U"Select the specific files to include");

  page = &picOptions[3];
  PutObjectFrames(d, page, U"Indices", U"Ignore DROP for these objects ");

  page = &picOptions[4];
  d.Put(chkOverride, page, U"Override mode (Do not parse batches, only use comment tags)");
  d.Put(lblSpaces, page, U"Spaces per tab character:");
  d.Put(edtSpaces, page);
  // The items run from 1 to 10 while list indexes start at 0, so the index is one less than the
  // number shown: "4" has index 3. Adding an item in front would shift the meaning of every index
  // already stored.
  for (int spaces = 1; spaces <= 10; ++spaces) edtSpaces.AddItem(platform::ToText(spaces));
  d.Put(chkIncludeTemps, page, U"Process temporary objects");
  d.Put(chkSuppressTemp, page, U"Suppress temporary objects in data modification list");
  d.Put(chkIncludeTempInToc, page, U"Include temporary objects in table of contents");
  d.Put(chkProcessDynSQL, page, U"Process dynamic SQL");
  d.Put(chkIncludeDynamicSQLExec, page, U"Include dynamic SQL EXECUTEs");
  d.Put(chkIncludeDynSQLCreate, page, U"Include dynamic SQL object creation");
  d.Put(chkExtendedProperties, page, U"Use extended properties");
  d.Put(chkIncludeEMSource, page, U"Include extended properties in source listing");
  d.Put(chkRaiseError, page, U"Include RAISERROR events");

  // Both lists always show an item; a stored index they refuse leaves the first.
  edtDialect.SetListIndex(0);
  edtSpaces.SetListIndex(0);
}

}  // namespace settings_editor
