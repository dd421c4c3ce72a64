#include "settings_editor/EditorControls.h"

#include "desktop/options/DialectCaptions.h"

namespace settings_editor {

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

EditorControls::EditorControls() {
  RegisterAll();
  SetCaptions();
  for (const TabInfo& tab : Tabs()) ctlTabs.AddTab(tab.caption);
  for (const Text& name : desktop::options::DialectNames()) edtDialect.AddItem(name);
  for (int spaces = 1; spaces <= 10; ++spaces) edtSpaces.AddItem(platform::ToText(spaces));
  // Both lists always show an item; a stored index they refuse leaves the first.
  edtDialect.SetListIndex(0);
  edtSpaces.SetListIndex(0);
}

void EditorControls::RegisterAll() {
  for (desktop::form::Control* c : std::initializer_list<desktop::form::Control*>{
           &window, &lblHeader, &ctlTabs, &btnFinish, &btnCancel, &btnHelp}) {
    form.Register(*c);
  }
  for (Page& page : picOptions) form.Register(page);
  const auto on = [this](Page& page, std::initializer_list<desktop::form::Control*> controls) {
    for (desktop::form::Control* c : controls) form.Register(*c, &page);
  };
  const auto in = [this](Frame& frame, std::initializer_list<desktop::form::Control*> controls) {
    for (desktop::form::Control* c : controls) form.Register(*c, &frame);
  };
  on(picOptions[0], {&chkCaseSensitive, &lblDialect, &edtDialect, &frmOutput});
  in(frmOutput, {&chkCHMOutput, &chkXMLOutput, &chkPDFOutput, &chkHTMLOutput, &chkLaunch, &chkCleanup, &chkAnyUser,
                 &chkIncludeSource, &chkColorCode, &chkShowSource, &chkModern, &chkHideEncryptedSource});
  on(picOptions[1], {&frmSourceLocation, &lblOutputDirectory, &edtOutputDirectory, &btnBrowseOutput,
                     &chkOutputRelative});
  in(frmSourceLocation, {&chkSourceDir, &lblSourceDir, &edtDirectory, &btnBrowse, &chkExternal, &lblFileList,
                         &edtExternalFileList, &btnBrowseExternal});
  on(picOptions[2], {&ctlFrame, &ctlFrameFileSelection});
  in(ctlFrame, {&chkSQL, &chkSP, &chkSSQ, &chkTSQ, &chkTXT, &chkDB, &chkQuery, &chkRDL, &chkXML, &lblCustom,
                &edtExtension});
  in(ctlFrameFileSelection, {&chkRecurse, &chkAllFiles, &chkSelectFiles});
  on(picOptions[3], {&frmObjects, &frmIgnoreDrop});
  in(frmObjects, {&chkProcs, &chkTables, &chkTriggers, &chkViews, &chkIndicies, &chkFunctions, &chkUDT, &chkSecurity,
                  &chkGeneric, &chkParseRDL});
  in(frmIgnoreDrop, {&chkDropProcs, &chkDropTables, &chkDropTriggers, &chkDropView, &chkDropIndices,
                     &chkDropFunction});
  on(picOptions[4], {&chkOverride, &lblSpaces, &edtSpaces, &chkIncludeTemps, &chkSuppressTemp, &chkIncludeTempInToc,
                     &chkProcessDynSQL, &chkIncludeDynamicSQLExec, &chkIncludeDynSQLCreate, &chkExtendedProperties,
                     &chkIncludeEMSource, &chkRaiseError});
}

void EditorControls::SetCaptions() {
  const std::pair<desktop::form::CaptionedControl*, const char32_t*> captions[] = {
      {&window, U"Cartalune Default Settings Manager"},
      {&chkCaseSensitive, U"Case sensitive database"},
      {&lblDialect, U"SQL Dialect:"},
      {&frmOutput, U" Output options "},
      {&chkCHMOutput, U"Output a CHM file"},
      {&chkXMLOutput, U"Output an XML file"},
      {&chkPDFOutput, U"Output a PDF file"},
      {&chkHTMLOutput, U"Output an HTML Frameset"},
      {&chkLaunch, U"Launch compiled help"},
      {&chkCleanup, U"Remove temporary files"},
      {&chkAnyUser, U"Allow any user to modify output"},
      {&chkIncludeSource, U"Include source code in output"},
      {&chkColorCode, U"Colorize source code"},
      {&chkShowSource, U"Show source filename in output"},
      {&chkModern, U"Modern MSDN layout"},
      {&chkHideEncryptedSource, U"Hide encrypted source"},
      {&frmSourceLocation, U" Location of source files: "},
      {&chkSourceDir, U"Specify source directory"},
      {&lblSourceDir, U"Source directory:"},
      {&btnBrowse, U"..."},
      {&chkExternal, U"Use external file list"},
      {&lblFileList, U"External file list location:"},
      {&btnBrowseExternal, U"..."},
      {&lblOutputDirectory, U"Output directory:"},
      {&btnBrowseOutput, U"..."},
      {&chkOutputRelative, U"Save output location relative to source location"},
      {&ctlFrame, U" Included file types "},
      {&chkSQL, U"SQL"},
      {&chkSP, U"SP"},
      {&chkSSQ, U"SSQ"},
      {&chkTSQ, U"TSQ"},
      {&chkTXT, U"TXT"},
      {&chkDB, U"DB"},
      {&chkQuery, U"QUERY"},
      {&chkRDL, U"RDL"},
      {&chkXML, U"XML"},
      {&lblCustom, U"Custom:"},
      {&ctlFrameFileSelection, U" File selection options "},
      {&chkRecurse, U"Look in sub folders (recurse from root folder)"},
      {&chkAllFiles, U"Include all files meeting these criteria"},
      {&chkSelectFiles, U"Select the specific files to include"},
      {&frmObjects, U"SQL objects to include"},
      {&chkProcs, U"Stored procedures"},
      {&chkTables, U"Tables"},
      {&chkTriggers, U"Triggers"},
      {&chkViews, U"Data views"},
      {&chkIndicies, U"Indices"},
      {&chkFunctions, U"Functions"},
      {&chkUDT, U"User defined types"},
      {&chkSecurity, U"Security roles"},
      {&chkGeneric, U"Generic batches"},
      {&chkParseRDL, U"Reporting Services RDL"},
      {&frmIgnoreDrop, U"Ignore DROP for these objects "},
      {&chkDropProcs, U"Stored procedures"},
      {&chkDropTables, U"Tables"},
      {&chkDropTriggers, U"Triggers"},
      {&chkDropView, U"Data Views"},
      {&chkDropIndices, U"Indices"},
      {&chkDropFunction, U"Functions"},
      {&chkOverride, U"Override mode (Do not parse batches, only use comment tags)"},
      {&lblSpaces, U"Spaces per tab character:"},
      {&chkIncludeTemps, U"Process temporary objects"},
      {&chkSuppressTemp, U"Suppress temporary objects in data modification list"},
      {&chkIncludeTempInToc, U"Include temporary objects in table of contents"},
      {&chkProcessDynSQL, U"Process dynamic SQL"},
      {&chkIncludeDynamicSQLExec, U"Include dynamic SQL EXECUTEs"},
      {&chkIncludeDynSQLCreate, U"Include dynamic SQL object creation"},
      {&chkExtendedProperties, U"Use extended properties"},
      {&chkIncludeEMSource, U"Include extended properties in source listing"},
      {&chkRaiseError, U"Include RAISERROR events"},
      {&btnFinish, U"Save"},
      {&btnCancel, U"Close"},
      {&btnHelp, U"?"},
  };
  for (const auto& [control, caption] : captions) control->SetCaption(caption);
}

}  // namespace settings_editor
