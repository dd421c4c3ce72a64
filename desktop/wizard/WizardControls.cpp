#include "desktop/wizard/WizardControls.h"

#include "desktop/form/Designer.h"
#include "desktop/options/DialectCaptions.h"

namespace desktop::wizard {

using platform::Text;

WizardControls::WizardControls() : SettingControls("Wizard", ComboBox::Style::Editable) {
  Designer d(form);
  d.Put(window, nullptr);
  d.Put(Picture1, nullptr);
  d.Put(lblHeader, &Picture1);
  for (Page& page : picStep) d.Put(page, nullptr);

  Page* page = &picStep[0];
  d.Put(Frame4, page, U" Define a new project");
  d.Put(Label5, &Frame4, U"Project name:");
  d.Put(edtNewProjectName, &Frame4);
  d.Put(btnNew, &Frame4, U"Create project", U"Create a new project");
  d.Put(frmPreviousProject, page, U" Select an existing project ",
        U"Select a previous project, or press Next for a new project");
  d.Put(lblRecentProjects, &frmPreviousProject, U"Recent projects:");
  d.Put(edtPreviousProjects, &frmPreviousProject, {}, U"Select a recent project");
  d.Put(btnLoadPrevious, &frmPreviousProject, U"Load project", U"Load the selected project");
  d.Put(btnRemoveProject, &frmPreviousProject, U"Delete project");
  d.Put(btnBrowsePrevious, &frmPreviousProject, U"Browse for an existing project", U"Browse for a previous project");

  page = &picStep[1];
  d.Put(lblProjectName, page, U"Project title:");
  d.Put(edtProjectName, page, {}, U"The title of the project");
  d.Put(lblDialect, page, U"SQL Dialect:");
  d.Put(edtDialect, page);
  for (const Text& name : options::DialectNames()) edtDialect.AddItem(name);
  edtDialect.SetListIndex(options::kDialectSqlServer2000);
  d.Put(chkCaseSensitive, page, U"Case sensitive database", U"The database is case sensitive");
  PutObjectFrames(d, page, U"Indices (Indexes)", U" Ignore DROP for these objects ");

  page = &picStep[2];
  d.Put(chkIncludeTemps, page, U"Process temporary objects");
  d.Put(chkSuppressTemp, page, U"Suppress temporary objects in data modification list");
  d.Put(chkIncludeTempInToc, page, U"Include temporary objects in table of contents");
  d.Put(chkExtendedProperties, page, U"Use SQL Server extended properties");
  d.Put(chkIncludeEMSource, page, U"Include extended properties in source listing");
  d.Put(chkRaiseError, page, U"Include RAISERROR events");
  d.Put(chkProcessDynSQL, page, U"Process dynamic SQL");
  d.Put(chkIncludeDynamicSQLExec, page, U"Include dynamic SQL EXECUTEs");
  d.Put(chkIncludeDynSQLCreate, page, U"Include dynamic SQL object creation");
  d.Put(lblSpaces, page, U"Spaces per tab character:");
  d.Put(edtSpaces, page, {}, U"The number of spaces that make up a tab character");
  for (int spaces = 1; spaces <= 10; ++spaces) edtSpaces.AddItem(platform::ToText(spaces));
  edtSpaces.SetListIndex(0);
  d.Put(chkOverride, page, U"Override mode (Do not parse batches, only use comment tags)", U"Do not parse the batch");

  page = &picStep[3];
  d.Put(lbl2Page2, page, U"Output directory:");
  d.Put(edtOutputDirectory, page, {}, U"Enter the folder where the compiled output will go");
  d.Put(btnBrowseOutput, page, U". . .", U"Select the folder where the complied output will go");
  for (form::Control* hidden : std::initializer_list<form::Control*>{&lbl2Page2, &edtOutputDirectory, &btnBrowseOutput}) {
    hidden->SetVisible(false);
  }
  d.Put(lblFile, page, U"Filename:");
  d.Put(edtFileName, page, {}, U"Enter the output file name");
  d.Put(chkOutputRelative, page, U"Save output location relative to source location");
  d.Put(frmOutputFormats, page, U"Output Formats");
  d.Put(chkCHMOutput, &frmOutputFormats, U"CHM file");
  d.Put(chkHTMLOutput, &frmOutputFormats, U"HTML frameset");
  d.Put(chkXMLOutput, &frmOutputFormats, U"XML file");
  d.Put(chkPDFOutput, &frmOutputFormats, U"PDF file");
  d.Put(chkModern, &frmOutputFormats, U"Modern MSDN layout");
  d.Put(chkLaunchCHM, &frmOutputFormats, U"Launch CHM", U"Show the compiled output when done");
  d.Put(chkLaunchPDF, &frmOutputFormats, U"Launch PDF");
  d.Put(lblPageSize, &frmOutputFormats, U"PDF page size:");
  d.Put(cblPaegSize, &frmOutputFormats);
  for (const char32_t* size : {U"Letter", U"Legal", U"A4"}) cblPaegSize.AddItem(size);
  cblPaegSize.SetText(U"Letter");
  d.Put(frmOptions, page, U" Options ");
  d.Put(chkHideEncryptedSource, &frmOptions, U"Hide encrypted source");
  d.Put(chkCleanup, &frmOptions, U"Remove temporary files");
  d.Put(chkAnyUser, &frmOptions, U"Allow any user to modify output");
  d.Put(chkIncludeSource, &frmOptions, U"Include source code in output", U"Include the source code in the output");
  d.Put(chkColorCode, &frmOptions, U"Colorize source code", U"Check to color code the source code");
  d.Put(chkShowSource, &frmOptions, U"Show source filename in output",
        U"Include the name of the source file that contains each procedure");

  page = &picStep[4];
  d.Put(frmSourceLocation, page, U" Location of source files: ");
  d.Put(chkSourceDir, &frmSourceLocation, U"Specify source directory");
  d.Put(chkExternal, &frmSourceLocation, U"Use external file list");
  d.Put(lblSourceDir, &frmSourceLocation, U"Source directory:");
  d.Put(edtDirectory, &frmSourceLocation, {}, U"Enter the folder containing the source files");
  d.Put(btnBrowse, &frmSourceLocation, U". . .", U"Select the folder containing the source files");
  d.Put(chkRecurse, &frmSourceLocation, U"Look in sub folders (recurse from root folder)", U"Look for batches in sub folders");
  d.Put(lblFileList, &frmSourceLocation, U"External file list:");
  d.Put(edtExternalFileList, &frmSourceLocation);
  d.Put(btnBrowseExternal, &frmSourceLocation, U". . .");
  chkSourceDir.SetValue(true);
  d.Put(ctlFrame, page, U" Included file types ");
  const std::pair<CheckBox*, const char32_t*> fileTypes[] = {
      {&chkSQL, U"SQL"}, {&chkTSQ, U"TSQ"}, {&chkSSQ, U"SSQ"}, {&chkTXT, U"TXT"}, {&chkQuery, U"QUERY"},
      {&chkDB, U"DB"},   {&chkSP, U"SP"},   {&chkRDL, U"RDL"}, {&chkXML, U"XML"},
  };
  for (const auto& [box, type] : fileTypes) {
    d.Put(*box, &ctlFrame, type, Text(U"Parse the ") + type + U" file extension");
  }
  d.Put(lblCustom, &ctlFrame, U"Custom:");
  d.Put(edtExtension, &ctlFrame, {}, U"Define a custom file extension");
  d.Put(ctlFrameFileSelection, page, U" File selection options ");
  d.Put(chkAllFiles, &ctlFrameFileSelection, U"Include all files meeting these criteria");
  d.Put(chkSelectFiles, &ctlFrameFileSelection, U"Select the specific files to include");
  chkSelectFiles.SetValue(true);

  d.Put(ctlFileView, &picStep[5]);

  page = &picStep[6];
  d.Put(lblInput, page);
  d.Put(lblOutput, page);
  d.Put(lblProcName, page);
  d.Put(lblProgress, page, U"Progress:");
  d.Put(Picture2, page);
  d.Put(pictSystemProgress, &Picture2);
  d.Put(Picture3, page);
  d.Put(pictFileProgress, &Picture3);
  d.Put(lblFinishTime, page, U"Est. Finish: N/A");

  page = &picStep[7];
  d.Put(lblCompleted, page, U"Processing has completed.  Please select from one of the following options:");
  d.Put(btnRerun, page, U"Rerun the current project with all current processing options");
  d.Put(btnReload, page, U"Reload the current project and change project options");
  d.Put(btnRestart, page, U"Select a different project, or define a new project");
  d.Put(btnExit, page, U"Exit Cartalune");

  d.Put(btnBack, nullptr, U"<< Back", U"Return to the previous step");
  d.Put(btnNext, nullptr, U"Next >>", U"Go to the next step");
  d.Put(btnFinish, nullptr, U"Finish");
  d.Put(btnCancel, nullptr, U"Cancel", U"Abort processing");
  d.Put(btnHelp, nullptr, U"?", U"Press for help");
}

std::array<CheckBox*, 10> WizardControls::ObjectTypes() {
  return {&chkFunctions, &chkIndicies, &chkProcs,    &chkGeneric, &chkTables,
          &chkTriggers,  &chkUDT,      &chkSecurity, &chkViews,   &chkParseRDL};
}

std::array<CheckBox*, 4> WizardControls::OutputFormats() {
  return {&chkXMLOutput, &chkCHMOutput, &chkHTMLOutput, &chkPDFOutput};
}

}  // namespace desktop::wizard
