// Loading a project file into the controls: the project's settings in the
// order their click rules need, its folders moved along with the project
// file, and its selected files.
#include <filesystem>
#include <tuple>

#include "desktop/options/ValueConversion.h"
#include "desktop/wizard/PathRules.h"
#include "desktop/wizard/ProjectRoutines.h"
#include "engine/run/config/ProjectFile.h"
#include "engine/run/config/ProjectFileStore.h"
#include "platform/Paths.h"

namespace desktop::wizard {
namespace {

// The value of a record of the outer project list ("" when absent).
Text OuterRecord(const fendrake::Attributes& outer, const char32_t* key) {
  return outer.Exists(key) ? outer.Item(key)->Value : Text();
}

}  // namespace

// A missing key and an empty value look alike to callers, which is why LoadNumber treats both as
// empty.
Text ProjectRoutines::Setting(const char32_t* key) const {
  return s_.mobjSettings->Exists(key) ? s_.mobjSettings->Item(key)->Value : Text();
}

// A number into a check box; an empty value takes the default when there is
// one; a value that is no number or no state of the box leaves it alone.
void ProjectRoutines::LoadNumber(form::CheckBox& box, const char32_t* key, std::optional<int> whenEmpty) {
  // With a default of 1, an empty value ticks the box, but "abc" leaves it as it was: the default
  // stands in for an empty value, not for a bad one.
  const Text value = Setting(key);
  if (value.empty() && whenEmpty) {
    box.SetValue(*whenEmpty);
    return;
  }
  if (const auto number = options::ToWholeNumber(value)) box.SetValue(*number);
}

void ProjectRoutines::LoadTruth(form::OptionButton& button, const char32_t* key) {
  if (const auto truth = options::ToTruth(Setting(key))) button.SetValue(*truth);
}

// The file text is a list whose settings record is itself a list, so it is parsed twice. The
// result stays in the state because SettingsText carries over keys without a control from it, and
// SaveConfig compares against it to detect changes.
void ProjectRoutines::ReadSettingsList(const Text& contents) {
  fendrake::Attributes outer;
  // Trimming is switched off before the text is parsed, so that the setting applies to this parse.
  outer.SetTrimString(false);
  outer.SetAttributeString(contents);
  s_.mobjSettings = fendrake::NewSettingsList();
  s_.mobjSettings->SetAttributeString(OuterRecord(outer, fendrake::kSettingsRecord));
}

void ProjectRoutines::ReadSelectedFiles(const Text& contents) {
  fendrake::Attributes outer;
  outer.SetTrimString(false);
  outer.SetAttributeString(contents);
  // The reset comes before the new lists are filled; afterwards it would empty what was just read.
  w_.ResetFileSelection();
  s_.mobjSelectedFiles = fendrake::NewSelectedFilesList();
  s_.mobjSelectedFiles->SetAttributeString(OuterRecord(outer, fendrake::kFilesRecord));
  // The saved list is a separate object built from the same text, so later changes to the
  // selection leave it alone and SaveConfig can tell the two apart.
  s_.mobjSavedFiles = fendrake::NewSelectedFilesList();
  s_.mobjSavedFiles->SetAttributeString(s_.mobjSelectedFiles->AttributeString());
}

// Order matters between CHM and HTML. Starting with CHM and HTML ticked and Modern clear, the CHM
// rule clears HTML and Modern stays clear; in the opposite order the HTML rule would tick Modern
// first and both would stay on.
void ProjectRoutines::ApplyClickRules() {
  for (form::CheckBox* box : {&c_.chkIncludeTemps, &c_.chkProcessDynSQL, &c_.chkCHMOutput, &c_.chkPDFOutput,
                              &c_.chkHTMLOutput, &c_.chkParseRDL}) {
    box->RaiseClick();
  }
}

// The folders follow the project file when they are not where the project
// says: the source folder (or the external list's folder) becomes the
// project's folder, and a relative output folder keeps its place beside it.
void ProjectRoutines::ApplyProjectFolders(const Text& projectFolder) {
  // The source options, both source paths and the relative box must be loaded before this runs, as
  // they are read from the controls. The output folder comes from the settings because its box is
  // filled only at the end.
  fendrake::ProjectSettings stored;
  stored.ExternalList = c_.chkExternal.Value();
  stored.LoadDirectory = c_.edtDirectory.Text();
  stored.ExternalFileList = c_.edtExternalFileList.Text();
  stored.Relative = c_.chkOutputRelative.Value() == form::CheckBox::kChecked;
  stored.SaveDirectory = Setting(U"SaveDirectory");
  const fendrake::ProjectFolders folders = fendrake::ResolveProjectFolders(stored, projectFolder, FolderExists);
  if (!folders.MissingSourceNotice.empty()) w_.WriteLog(folders.MissingSourceNotice, 0);
  if (c_.chkSourceDir.Value()) {
    // Setting the text can run DirectoryChanged while the state still holds the previous folder,
    // which empties the selection. The selected files are therefore read after this method.
    c_.edtDirectory.SetText(folders.Source);
    s_.mstrSourceFolder = c_.edtDirectory.Text();
  } else if (c_.chkExternal.Value()) {
    s_.mstrSourceFolder = folders.Source;
    c_.edtExternalFileList.SetText(folders.ExternalFileList);
  }
  // An absolute output folder is kept as stored, even when the project file has moved.
  c_.edtOutputDirectory.SetText(stored.Relative ? folders.Destination : stored.SaveDirectory);
}

// Both failures return nullopt, but only a file that was read and turned out to be no project is
// remembered in notProjectPath_.
std::optional<Text> ProjectRoutines::ReadProjectText(const Text& path, const Text& caller) {
  const fendrake::ProjectFileRead read = fendrake::ReadProjectFile(path);
  if (!read.Contents) {
    w_.WriteLog(caller + U", project [" + path + U"] had error: " + read.Reason, 0);
    return std::nullopt;
  }
  if (!read.Notice.line.empty()) w_.WriteLog(read.Notice.line, read.Notice.level);
  if (!fendrake::IsProjectFileText(*read.Contents)) {
    w_.WriteLog(caller + U", project [" + path + U"] is not a Cartalune project file.", 0);
    notProjectPath_ = path;
    return std::nullopt;
  }
  return read.Contents;
}

// On failure the project path is cleared and the file selection is already empty, but the option
// controls have not been touched. On success the steps below depend on one another, so keep their
// order when adding a setting.
bool ProjectRoutines::InitFromConfig() {
  w_.ResetFileSelection();
  const Text path = s_.mstrProjectFile;
  const std::optional<Text> contents = ReadProjectText(path, U"InitFromConfig");
  if (!contents) {
    s_.mstrProjectFile.clear();
    return false;
  }
  // Setting looks keys up in the list built here, so this precedes the first control.
  ReadSettingsList(*contents);
  c_.edtDirectory.SetText(Setting(U"LoadDirectory"));
  LoadNumber(c_.chkOutputRelative, U"Relative");
  s_.mstrExtension = Setting(U"Extension");
  s_.mstrOutputFile = Setting(U"Project");
  c_.edtFileName.SetText(s_.mstrOutputFile);
  LoadNumber(c_.chkLaunchCHM, U"Launch");
  LoadNumber(c_.chkOverride, U"Override");
  LoadNumber(c_.chkIncludeSource, U"Source");
  LoadNumber(c_.chkColorCode, U"Colorize");
  // The stored number is the position in the list of choices, not a count of spaces.
  if (const auto tabs = options::ToWholeNumber(Setting(U"Tabs"))) c_.edtSpaces.SetListIndex(*tabs);
  for (const auto& [box, key] : std::initializer_list<std::pair<form::CheckBox*, const char32_t*>>{
           {&c_.chkSP, U"SP"}, {&c_.chkSQL, U"SQL"}, {&c_.chkSSQ, U"SSQ"}, {&c_.chkTSQ, U"TSQ"},
           {&c_.chkTXT, U"TXT"}, {&c_.chkDB, U"DB"}, {&c_.chkQuery, U"QUERY"}, {&c_.chkRecurse, U"Recurse"},
           {&c_.chkCleanup, U"Cleanup"}, {&c_.chkShowSource, U"ShowSource"},
           {&c_.chkCaseSensitive, U"CaseSensitive"}, {&c_.chkProcs, U"Procs"}, {&c_.chkViews, U"Views"},
           {&c_.chkTables, U"Tables"}, {&c_.chkTriggers, U"Triggers"}, {&c_.chkIndicies, U"Indicies"}}) {
    LoadNumber(*box, key);
  }
  // The box shows the extension without its dot, and ExtensionChanged puts the dot back: ".sql" is
  // shown as "sql" and stored as ".sql" again.
  c_.edtExtension.SetText(AfterLastDot(s_.mstrExtension));
  LoadTruth(c_.chkAllFiles, U"AllFiles");
  // Derived from the other option, so the pair stays opposite even when the stored value cannot be
  // read.
  c_.chkSelectFiles.SetValue(!c_.chkAllFiles.Value());
  LoadNumber(c_.chkFunctions, U"Functions");
  LoadNumber(c_.chkUDT, U"UDT");
  LoadNumber(c_.chkExtendedProperties, U"ExtendedProperties");
  LoadNumber(c_.chkRaiseError, U"RAISEERROR");
  // Needs the output file name loaded above, from which a missing title is made.
  LoadProjectName();
  c_.edtExternalFileList.SetText(Setting(U"ExternalFileList"));
  LoadTruth(c_.chkExternal, U"ExternalList");
  c_.chkSourceDir.SetValue(!c_.chkExternal.Value());
  ApplyProjectFolders(fendrake::FolderOfPath(path));
  // Taken from the box after the folders were resolved, so it holds the moved folder and not the
  // stored one.
  s_.mstrOutputFolder = c_.edtOutputDirectory.Text();
  w_.UpdateRelativeOption();
  if (s_.mblnAclAvailable) {
    const auto anyUser = options::ToWholeNumber(Setting(U"AnyUser"));
    // A value that is missing, is no number or is refused by SetValue ends as ticked. Without
    // access control support the box is left alone.
    if (!anyUser || !c_.chkAnyUser.SetValue(*anyUser)) c_.chkAnyUser.SetValue(form::CheckBox::kChecked);
  }
  // The third entry is the value for an empty setting: an empty CHM ticks its box, an empty Modern
  // clears it, and {} means there is no default.
  for (const auto& [box, key, whenEmpty] :
       std::initializer_list<std::tuple<form::CheckBox*, const char32_t*, std::optional<int>>>{
           {&c_.chkGeneric, U"Generic", 0}, {&c_.chkSecurity, U"Security", 0}, {&c_.chkCHMOutput, U"CHM", 1},
           {&c_.chkIncludeTemps, U"Temp", 1}, {&c_.chkXMLOutput, U"XML", {}},
           {&c_.chkDropProcs, U"DropProcs", {}}, {&c_.chkDropTables, U"DropTables", {}},
           {&c_.chkDropTriggers, U"DropTriggers", {}}, {&c_.chkDropView, U"DropViews", {}},
           {&c_.chkDropIndices, U"DropIndicies", {}}, {&c_.chkDropFunction, U"DropFunctions", {}},
           {&c_.chkModern, U"Modern", 0}, {&c_.chkIncludeEMSource, U"EMSource", 1},
           {&c_.chkHideEncryptedSource, U"EncryptedSource", 1}}) {
    LoadNumber(*box, key, whenEmpty);
  }
  if (const auto dialect = options::ToWholeNumber(Setting(U"Dialect"))) c_.edtDialect.SetListIndex(*dialect);
  // The index is read back from the control, so an unreadable dialect falls back to the entry
  // already chosen. The options below are loaded after this call so that the stored values are set
  // last.
  w_.ApplyDialectOptions(c_.edtDialect.ListIndex());
  s_.mintDialect = c_.edtDialect.ListIndex();
  for (const auto& [box, key, whenEmpty] :
       std::initializer_list<std::tuple<form::CheckBox*, const char32_t*, std::optional<int>>>{
           {&c_.chkSuppressTemp, U"SuppressTemps", 0}, {&c_.chkIncludeTempInToc, U"TempInToc", 1},
           {&c_.chkProcessDynSQL, U"DynSQL", 1}, {&c_.chkIncludeDynamicSQLExec, U"IncludeDynSQLExec", 1},
           {&c_.chkIncludeDynSQLCreate, U"IncludeDynSQLCreate", 1}, {&c_.chkHTMLOutput, U"HTMLOutput", 0},
           {&c_.chkParseRDL, U"RDLFiles", 0}, {&c_.chkRDL, U"RDL", 0}, {&c_.chkXML, U"XMLExt", 0}}) {
    LoadNumber(*box, key, whenEmpty);
  }
  // Reads chkParseRDL to decide on the report types, so it has to follow the table that loads that
  // box.
  w_.ShowSourceChoice(!c_.chkExternal.Value());
  ApplyClickRules();
  LoadNumber(c_.chkPDFOutput, U"PDFOutput", 0);
  LoadNumber(c_.chkLaunchPDF, U"LaunchPDF", 0);
  c_.cblPaegSize.SetText(options::StoredPageSize(Setting(U"PDFPage")));
  // Read this late because the folder and extension changes above can empty the selection.
  ReadSelectedFiles(*contents);
  w_.CaptureLocations();
  return true;
}

// The title: as stored, or the output file's name before its first ".".
void ProjectRoutines::LoadProjectName() {
  // An output file "Shop.v2.chm" without a stored title gives "Shop". A title made this way
  // differs from the empty stored one, so SaveConfig sees the project as changed.
  s_.mstrProjectName = Setting(U"ProjectName");
  if (s_.mstrProjectName.empty()) {
    c_.edtProjectName.SetText(TextBeforeFirstDot(s_.mstrOutputFile));
    s_.mstrProjectName = c_.edtProjectName.Text();
  } else {
    c_.edtProjectName.SetText(s_.mstrProjectName);
  }
}

}  // namespace desktop::wizard
