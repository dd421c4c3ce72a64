// The default settings of a new project, from the user's settings store when
// it names a source folder, otherwise from the machine's; and the log level.
#include "desktop/options/SettingsSchema.h"
#include "desktop/options/ValueConversion.h"
#include "desktop/wizard/PathRules.h"
#include "desktop/wizard/Wizard.h"

namespace desktop::wizard {

Text Wizard::StoredValue(RootKey hive, platform::TextView valueName) {
  return ports_.settings.GetValue(hive, valueName);
}

// One setting of the schema into its control. A value the control cannot
// hold (a check box state of 3, an index past the list, a word where a
// number belongs) is skipped and the control keeps its state.
void Wizard::LoadStoredSetting(RootKey hive, platform::TextView valueName) {
  // A name the schema does not list is ignored, so the name lists in LoadRegistryDefaults have an
  // effect only for names known there.
  const options::SettingDefinition* setting = options::FindSetting(valueName);
  if (setting == nullptr) return;
  const Text text = StoredValue(hive, valueName);
  switch (setting->kind) {
    case options::SettingKind::CheckBox:
      if (auto* box = c_.form.Find<CheckBox>(setting->control)) {
        if (const auto number = options::StoredNumber(text)) box->SetValue(*number);
      }
      break;
    case options::SettingKind::ListIndex:
      if (auto* list = c_.form.Find<ComboBox>(setting->control)) {
        if (const auto number = options::StoredNumber(text)) list->SetListIndex(*number);
      }
      break;
    case options::SettingKind::Option:
      if (auto* button = c_.form.Find<OptionButton>(setting->control)) {
        if (const auto truth = options::StoredTruth(text)) button->SetValue(*truth);
      }
      break;
    case options::SettingKind::Text:
      // Text needs no conversion that could fail, so whatever was read replaces the box's content,
      // even an empty text.
      if (auto* box = c_.form.Find<TextBox>(setting->control)) box->SetText(text);
      break;
  }
}

// The source folder is both the test for the user's store and the value LoadRegistryDefaults puts
// into the directory box, so it must be in the state before that call. The machine's store is the
// last resort and is loaded even when its folder is empty. The two stores are not mixed: all
// settings come from the one chosen.
void Wizard::LoadDefaults() {
  s_.mstrSourceFolder = StoredValue(RootKey::CurrentUser, options::kLoadDirectoryValue);
  if (!s_.mstrSourceFolder.empty()) {
    WriteLog(U"Initializing registry items from current user.", 0);
    LoadRegistryDefaults(RootKey::CurrentUser);
    return;
  }
  s_.mstrSourceFolder = StoredValue(RootKey::LocalMachine, options::kLoadDirectoryValue);
  LoadRegistryDefaults(RootKey::LocalMachine);
}

void Wizard::LoadRegistryDefaults(RootKey hive) {
  const auto load = [this, hive](std::initializer_list<const char32_t*> names) {
    // Settings are loaded one by one in the order written, and the code between the load calls
    // relies on what the earlier ones left in the controls.
    for (const char32_t* name : names) LoadStoredSetting(hive, name);
  };
  // New objects replace the former ones, so nothing from earlier settings or saved files carries
  // over into the defaults.
  s_.mobjSettings = std::make_shared<fendrake::Attributes>();
  s_.mobjSavedFiles = std::make_shared<fendrake::Attributes>();
  c_.edtDirectory.SetText(s_.mstrSourceFolder);
  c_.edtOutputDirectory.SetText(StoredValue(hive, U"SaveDirectory"));
  s_.mstrOutputFolder = c_.edtOutputDirectory.Text();
  s_.mstrExtension = StoredValue(hive, U"Extension");
  s_.mstrOutputFile = StoredValue(hive, U"Project");
  c_.edtFileName.SetText(s_.mstrOutputFile);
  load({U"Launch", U"Override", U"Source", U"Colorize", U"Tabs", U"SP", U"SQL", U"SSQ", U"TSQ", U"TXT", U"DB",
        U"QUERY", U"Recurse", U"Cleanup", U"ShowSource", U"CaseSensitive", U"Procs", U"Tables", U"Triggers", U"Views",
        U"Indicies", U"Functions", U"UDT", U"Security", U"Generic", U"DropProcs", U"DropTables", U"DropTriggers",
        U"DropViews", U"DropIndicies", U"DropFunctions", U"AllFiles"});
  // The two boxes are opposites and only AllFiles is loaded from the store, so this must follow
  // the load that ends with it. If the stored value was skipped, the opposite of the box's present
  // state is used.
  c_.chkSelectFiles.SetValue(!c_.chkAllFiles.Value());
  load({U"ExternalList", U"ExternalFileList", U"ExtendedProperties", U"RAISEERROR", U"Relative"});
  ShowSourceChoice(!c_.chkExternal.Value());
  // As with the file choice, the source-folder box is derived from the external-list box and must
  // come after ExternalList is loaded.
  c_.chkSourceDir.SetValue(!c_.chkExternal.Value());
  if (s_.mblnAclAvailable) load({U"AnyUser"});
  load({U"CHM", U"XML", U"Modern", U"EMSource", U"HideEncryptedSource"});
  c_.edtExtension.SetText(AfterLastDot(s_.mstrExtension));
  load({U"Dialect"});
  // The options follow the index the list really holds, which is the former one if the stored
  // Dialect was skipped. They are applied before the loads below, so that the values stored for
  // those settings are set last.
  ApplyDialectOptions(c_.edtDialect.ListIndex());
  s_.mintDialect = c_.edtDialect.ListIndex();
  load({U"TempInToc", U"SuppressTemps", U"IncludeTemp", U"DynSQL", U"IncludeDynSQLExec", U"IncludeDynSQLCreate",
        U"HTMLOutput", U"RDLFiles", U"RDL", U"XMLExt", U"PDFOutput", U"LaunchPDF"});
  // The settings editor does not set the page size: most stores have none.
  c_.cblPaegSize.SetText(options::StoredPageSize(StoredValue(hive, U"PDFPage")));
  // The clicks are raised only after every setting is in place, so the handlers of these boxes see
  // the final values and not a half-loaded form.
  for (CheckBox* box : {&c_.chkIncludeTemps, &c_.chkProcessDynSQL, &c_.chkCHMOutput, &c_.chkPDFOutput,
                        &c_.chkHTMLOutput, &c_.chkParseRDL}) {
    box->RaiseClick();
  }
}

// The level is read from the machine's store whichever store the defaults came from; a value that
// is no whole number gives the mask 0.
void Wizard::ReadErrorLevel() {
  const auto mask = options::ToWholeNumber(StoredValue(RootKey::LocalMachine, options::kErrorLevelValue));
  log_.SetMask(mask.value_or(0));
}

}  // namespace desktop::wizard
