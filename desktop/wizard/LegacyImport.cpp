// Projects of the earlier product (".Mirelta"): the settings it knew, fixed
// values for the ones it did not, and its selected files; and the message
// for a project file that cannot be loaded.
#include "desktop/options/ValueConversion.h"
#include "desktop/wizard/PathRules.h"
#include "desktop/wizard/ProjectRoutines.h"
#include "engine/run/config/ProjectFile.h"

namespace desktop::wizard {

bool ProjectRoutines::InitFromMireltaConfig(const Text& path) {
  w_.ResetFileSelection();
  const std::optional<Text> contents = ReadProjectText(path, U"InitFromMireltaConfig");
  if (!contents) return false;
  ReadSettingsList(*contents);
  c_.edtDirectory.SetText(Setting(U"LoadDirectory"));
  s_.mstrSourceFolder = c_.edtDirectory.Text();
  c_.edtOutputDirectory.SetText(Setting(U"SaveDirectory"));
  s_.mstrOutputFolder = c_.edtOutputDirectory.Text();
  s_.mstrExtension = Setting(U"Extension");
  c_.edtFileName.SetText(Setting(U"Project"));
  s_.mstrOutputFile = c_.edtFileName.Text();
  LoadNumber(c_.chkLaunchCHM, U"Launch");
  LoadNumber(c_.chkOverride, U"Override");
  LoadNumber(c_.chkIncludeSource, U"Source");
  LoadNumber(c_.chkColorCode, U"Colorize");
  if (const auto tabs = options::ToWholeNumber(Setting(U"Tabs"))) c_.edtSpaces.SetListIndex(*tabs);
  for (const auto& [box, key] : std::initializer_list<std::pair<form::CheckBox*, const char32_t*>>{
           {&c_.chkSP, U"SP"}, {&c_.chkSQL, U"SQL"}, {&c_.chkSSQ, U"SSQ"}, {&c_.chkTSQ, U"TSQ"},
           {&c_.chkTXT, U"TXT"}, {&c_.chkDB, U"DB"}, {&c_.chkQuery, U"QUERY"}, {&c_.chkRecurse, U"Recurse"},
           {&c_.chkCleanup, U"Cleanup"}, {&c_.chkShowSource, U"ShowSource"},
           {&c_.chkCaseSensitive, U"CaseSensitive"}}) {
    LoadNumber(*box, key);
  }
  c_.edtExtension.SetText(AfterLastDot(s_.mstrExtension));

  // What the earlier product did not know.
  c_.chkProcs.SetValue(form::CheckBox::kChecked);
  for (form::CheckBox* box : {&c_.chkViews, &c_.chkTables, &c_.chkTriggers, &c_.chkIndicies, &c_.chkFunctions,
                              &c_.chkUDT, &c_.chkExtendedProperties, &c_.chkRaiseError}) {
    box->SetValue(form::CheckBox::kUnchecked);
  }
  c_.chkAllFiles.SetValue(false);
  c_.chkSelectFiles.SetValue(true);
  c_.chkExternal.SetValue(false);
  c_.edtExternalFileList.SetText({});

  const auto relative = options::ToWholeNumber(Setting(U"Relative"));
  if (!relative || !c_.chkOutputRelative.SetValue(*relative)) c_.chkOutputRelative.SetValue(form::CheckBox::kUnchecked);
  if (s_.mblnAclAvailable) {
    const auto anyUser = options::ToWholeNumber(Setting(U"AnyUser"));
    if (!anyUser || !c_.chkAnyUser.SetValue(*anyUser)) c_.chkAnyUser.SetValue(form::CheckBox::kChecked);
  }
  LoadProjectName();
  LoadNumber(c_.chkModern, U"Modern", form::CheckBox::kUnchecked);

  c_.chkIncludeEMSource.SetValue(form::CheckBox::kChecked);
  c_.chkHideEncryptedSource.SetValue(form::CheckBox::kChecked);
  c_.edtDialect.SetListIndex(0);
  w_.ApplyDialectOptions(c_.edtDialect.ListIndex());
  s_.mintDialect = c_.edtDialect.ListIndex();
  c_.chkSuppressTemp.SetValue(form::CheckBox::kUnchecked);
  for (form::CheckBox* box : {&c_.chkIncludeTempInToc, &c_.chkProcessDynSQL, &c_.chkIncludeDynamicSQLExec,
                              &c_.chkIncludeDynSQLCreate}) {
    box->SetValue(form::CheckBox::kChecked);
  }
  c_.chkHTMLOutput.SetValue(form::CheckBox::kUnchecked);
  c_.chkProcessDynSQL.RaiseClick();
  c_.chkIncludeTemps.RaiseClick();
  for (form::CheckBox* box : {&c_.chkParseRDL, &c_.chkRDL, &c_.chkXML, &c_.chkPDFOutput, &c_.chkLaunchPDF}) {
    box->SetValue(form::CheckBox::kUnchecked);
  }
  c_.cblPaegSize.SetText(U"Letter");
  ReadSelectedFiles(*contents);
  w_.CaptureLocations();
  return true;
}

void ProjectRoutines::ShowProjectNotFound(const Text& path) {
  if (!path.empty() && path == notProjectPath_) {
    notProjectPath_.clear();
    w_.Ports().messages.Show(form::MessageRequest{U"The file [" + path + U"] is not a Cartalune project file.",
                                                  kProgramName, form::MessageButtons::Ok,
                                                  form::MessageIcon::Exclamation});
    return;
  }
  w_.Ports().messages.Show(form::MessageRequest{
      U"The project file [" + path +
          U"] was not found.\r\nIf the project file is located on a network drive, please verify that the network "
          U"is active.\r\nIf the project file is local to this machine, it may have been moved or deleted.",
      U"Unable to locate project file.", form::MessageButtons::Ok, form::MessageIcon::Exclamation});
}

}  // namespace desktop::wizard
