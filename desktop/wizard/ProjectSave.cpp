// Saving the project when the user leaves it: the project file lies in the
// source folder (or beside the external file list) under the output file's
// name; the user is asked once between two visits of step 2, and a save
// that fails is reported and keeps the project as it was.
#include <filesystem>

#include "desktop/options/ValueConversion.h"
#include "desktop/wizard/PathRules.h"
#include "desktop/wizard/ProjectRoutines.h"
#include "engine/run/config/ProjectFile.h"
#include "engine/run/config/ProjectFileStore.h"
#include "platform/Paths.h"

namespace desktop::wizard {
namespace {

Text Number(int value) { return platform::ToText(value); }
Text Truth(bool value) { return value ? U"True" : U"False"; }

// The output file's name before its first ".chm" (all of it when that
// starts the name or is missing).
Text ProjectNamePart(const Text& outputFile) {
  const size_t at = platform::LowerAscii(outputFile).find(U".chm");
  return at == Text::npos || at == 0 ? outputFile : outputFile.substr(0, at);
}

}  // namespace

Text ProjectRoutines::SettingsText() {
  fendrake::AttributesPtr list = fendrake::NewSettingsList();
  const auto box = [](const form::CheckBox& b) { return Number(b.Value()); };
  const std::pair<const char32_t*, Text> values[] = {
      {U"SaveDirectory", c_.edtOutputDirectory.Text()}, {U"LoadDirectory", c_.edtDirectory.Text()},
      {U"Extension", s_.mstrExtension}, {U"Project", s_.mstrOutputFile}, {U"ProjectName", s_.mstrProjectName},
      {U"Launch", box(c_.chkLaunchCHM)}, {U"Override", box(c_.chkOverride)}, {U"Source", box(c_.chkIncludeSource)},
      {U"Colorize", box(c_.chkColorCode)}, {U"Tabs", Number(c_.edtSpaces.ListIndex())}, {U"SP", box(c_.chkSP)},
      {U"SQL", box(c_.chkSQL)}, {U"TSQ", box(c_.chkTSQ)}, {U"SSQ", box(c_.chkSSQ)}, {U"TXT", box(c_.chkTXT)},
      {U"DB", box(c_.chkDB)}, {U"QUERY", box(c_.chkQuery)}, {U"Recurse", box(c_.chkRecurse)},
      {U"Cleanup", box(c_.chkCleanup)}, {U"ShowSource", box(c_.chkShowSource)},
      {U"CaseSensitive", box(c_.chkCaseSensitive)}, {U"Procs", box(c_.chkProcs)}, {U"Tables", box(c_.chkTables)},
      {U"Triggers", box(c_.chkTriggers)}, {U"Views", box(c_.chkViews)}, {U"Indicies", box(c_.chkIndicies)},
      {U"AllFiles", Truth(c_.chkAllFiles.Value())}, {U"ExternalList", Truth(c_.chkExternal.Value())},
      {U"ExternalFileList", c_.edtExternalFileList.Text()}, {U"Functions", box(c_.chkFunctions)},
      {U"UDT", box(c_.chkUDT)}, {U"ExtendedProperties", box(c_.chkExtendedProperties)},
      {U"RAISEERROR", box(c_.chkRaiseError)}, {U"AnyUser", box(c_.chkAnyUser)},
      {U"Relative", box(c_.chkOutputRelative)}, {U"Security", box(c_.chkSecurity)},
      {U"Generic", box(c_.chkGeneric)}, {U"CHM", box(c_.chkCHMOutput)}, {U"XML", box(c_.chkXMLOutput)},
      {U"Temp", box(c_.chkIncludeTemps)}, {U"DropProcs", box(c_.chkDropProcs)},
      {U"DropTables", box(c_.chkDropTables)}, {U"DropTriggers", box(c_.chkDropTriggers)},
      {U"DropViews", box(c_.chkDropView)}, {U"DropIndicies", box(c_.chkDropIndices)},
      {U"DropFunctions", box(c_.chkDropFunction)}, {U"Modern", box(c_.chkModern)},
      {U"EMSource", box(c_.chkIncludeEMSource)}, {U"EncryptedSource", box(c_.chkHideEncryptedSource)},
      {U"Dialect", Number(c_.edtDialect.ListIndex())}, {U"SuppressTemps", box(c_.chkSuppressTemp)},
      {U"TempInToc", box(c_.chkIncludeTempInToc)}, {U"DynSQL", box(c_.chkProcessDynSQL)},
      {U"IncludeDynSQLExec", box(c_.chkIncludeDynamicSQLExec)},
      {U"IncludeDynSQLCreate", box(c_.chkIncludeDynSQLCreate)}, {U"HTMLOutput", box(c_.chkHTMLOutput)},
      {U"RDLFiles", box(c_.chkParseRDL)}, {U"RDL", box(c_.chkRDL)}, {U"XMLExt", box(c_.chkXML)},
      {U"PDFOutput", box(c_.chkPDFOutput)}, {U"LaunchPDF", box(c_.chkLaunchPDF)},
      // An empty page size reads back as Letter: say so, or every reload
      // would count as a change.
      {U"PDFPage", options::StoredPageSize(c_.cblPaegSize.Text())},
  };
  for (const auto& [key, value] : values) list->Add(key, value);
  // Keys the wizard does not show (the online mode's server, database and
  // login among them) go back as they came.
  for (const fendrake::AttributeItemPtr& item : s_.mobjSettings->Items()) {
    if (!list->Exists(item->Key)) list->Add(item->Key, item->Value);
  }
  return list->AttributeString();
}

bool ProjectRoutines::SaveConfig() {
  const Text settings = SettingsText();
  s_.mobjSelectedFiles->SetFieldDelimiterToken(Text(1, fendrake::kFilesField));
  s_.mobjSelectedFiles->SetRecordDelimiterToken(Text(1, fendrake::kFilesSeparator));
  const Text files = s_.mobjSelectedFiles->AttributeString();
  // Exact comparison: on Linux a folder in other letter case is another one.
  const bool changed = settings != s_.mobjSettings->AttributeString() || files != s_.mobjSavedFiles->AttributeString();
  if (!changed || s_.mblnAsked) return false;
  const form::MessageAnswer answer = w_.Ports().messages.Show(form::MessageRequest{
      U"You have made changes to, or upgraded, the project named: " + s_.mstrProjectName +
          U".  Do you wish to save these changes?",
      kProgramName, form::MessageButtons::YesNo, form::MessageIcon::Information});
  if (answer != form::MessageAnswer::Yes) {
    s_.mblnAsked = true;
    return false;
  }
  if (c_.chkSourceDir.Value() && s_.mobjSelectedFiles->Count() == 0) {
    w_.WriteLog(U"No project files in collection for: " + s_.mstrProjectFile, 0);
  }
  fendrake::AttributesPtr settingsList = fendrake::NewSettingsList();
  settingsList->SetAttributeString(settings);
  const Text reason = fendrake::WriteProjectFile(s_.mstrProjectFile,
                                                 fendrake::ProjectFileText(*settingsList, *s_.mobjSelectedFiles));
  if (!reason.empty()) {
    w_.WriteLog(U"SaveConfig, project [" + s_.mstrProjectFile + U"] could not be written: " + reason, 0);
    w_.Ports().messages.Show(form::MessageRequest{
        U"The project file " + s_.mstrProjectFile + U" could not be saved.\r\n\r\n" + reason, kProgramName,
        form::MessageButtons::Ok, form::MessageIcon::Critical});
    return false;
  }
  s_.mobjSettings = settingsList;
  s_.mobjSavedFiles = fendrake::NewSelectedFilesList();
  s_.mobjSavedFiles->SetAttributeString(files);
  s_.mblnAsked = true;
  return true;
}

// The project file of the current project: in the source folder, or beside
// the external file list; empty when that folder is not known.
Text ProjectRoutines::ProjectFileFor(const Text& outputFile) const {
  const Text folder = c_.chkSourceDir.Value() ? c_.edtDirectory.Text()
                      : c_.chkExternal.Value() ? s_.mstrSourceFolder
                                               : Text();
  if (platform::TrimBlanks(folder).empty()) return {};
  return fendrake::JoinPath(fendrake::WithoutTrailingSeparator(folder),
                            ProjectNamePart(outputFile) + U"." + kProjectExtension);
}

void ProjectRoutines::LeaveProject() {
  if (recent_.Count() >= 1 && s_.mintStep == 1) return;
  // A title edited on step 2 is the project's title from now on.
  if (!platform::TrimBlanks(c_.edtProjectName.Text()).empty()) s_.mstrProjectName = c_.edtProjectName.Text();
  if (s_.mstrOutputFile.empty()) {
    if (!s_.mstrProjectFile.empty()) SaveConfig();
    return;
  }
  const Text projectFile = ProjectFileFor(s_.mstrOutputFile);
  if (projectFile.empty()) {
    w_.WriteLog(U"LeaveProject: no source folder, the project " + s_.mstrProjectName + U" is not saved.", 0);
    return;
  }
  s_.mstrProjectFile = projectFile;
  if (s_.mintStep >= 3 && s_.mintStep <= 6) PrepareRunFiles();
  SaveConfig();
  if (!FileExists(s_.mstrProjectFile)) return;
  recent_.Remove(currentEntry_ ? currentEntry_->ProjectName : s_.mstrProjectName);
  recent_.Add(s_.mstrProjectName, s_.mstrProjectFile, w_.Ports().clock.Now());
  WriteRecentProjects();
}

}  // namespace desktop::wizard
