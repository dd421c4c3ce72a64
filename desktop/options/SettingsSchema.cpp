/*
 * Holds the table that ties each project setting to its store value, project key, kind and
 * control, and looks rows up by either name. Both lookups scan the same table in order and return
 * a pointer into it, so a setting is added or renamed in one place.
 */
#include "desktop/options/SettingsSchema.h"

namespace desktop::options {
namespace {

// Short names that keep each table row on one line.
constexpr SettingKind kText = SettingKind::Text;
constexpr SettingKind kCheck = SettingKind::CheckBox;
constexpr SettingKind kIndex = SettingKind::ListIndex;
constexpr SettingKind kOption = SettingKind::Option;

// A setting whose store value and project key have the same name.
constexpr SettingDefinition Same(std::u32string_view name, SettingKind kind, std::string_view control,
                                 bool edited = true, std::string_view partner = {}) {
  // Follows the member order of SettingDefinition: value, project key, kind, control, partner,
  // edited. The first two are the same name here; rows where they differ are written out in full.
  return {name, name, kind, control, partner, edited};
}

}  // namespace

// Names are matched against stored data with only case ignored, so a respelled name such as
// "Indicies" would no longer find values saved under the old one. The editor skips the rows with
// edited false: Project, LaunchPDF, PDFPage and ProjectName. For an Option row the partner takes
// the opposite state: ExternalList true means chkExternal on and chkSourceDir off.
const std::vector<SettingDefinition>& SettingsSchema() {
  // Built on the first call and constant afterwards, which keeps the pointers returned by the
  // lookups valid. The views in the rows point at string literals, so they need no owner.
  static const std::vector<SettingDefinition> schema = {
      Same(U"LoadDirectory", kText, "edtDirectory"),
      Same(U"SaveDirectory", kText, "edtOutputDirectory"),
      Same(U"Extension", kText, "edtExtension"),
      Same(U"Project", kText, "edtFileName", false),
      {U"Launch", U"Launch", kCheck, "chkLaunchCHM", {}, true, "chkLaunch"},
      Same(U"Override", kCheck, "chkOverride"),
      Same(U"Source", kCheck, "chkIncludeSource"),
      Same(U"Colorize", kCheck, "chkColorCode"),
      Same(U"Tabs", kIndex, "edtSpaces"),
      Same(U"SP", kCheck, "chkSP"),
      Same(U"SQL", kCheck, "chkSQL"),
      Same(U"SSQ", kCheck, "chkSSQ"),
      Same(U"TSQ", kCheck, "chkTSQ"),
      Same(U"TXT", kCheck, "chkTXT"),
      Same(U"DB", kCheck, "chkDB"),
      Same(U"QUERY", kCheck, "chkQuery"),
      Same(U"Recurse", kCheck, "chkRecurse"),
      Same(U"Cleanup", kCheck, "chkCleanup"),
      Same(U"ShowSource", kCheck, "chkShowSource"),
      Same(U"CaseSensitive", kCheck, "chkCaseSensitive"),
      Same(U"Procs", kCheck, "chkProcs"),
      Same(U"Tables", kCheck, "chkTables"),
      Same(U"Triggers", kCheck, "chkTriggers"),
      Same(U"Views", kCheck, "chkViews"),
      Same(U"Indicies", kCheck, "chkIndicies"),
      Same(U"Functions", kCheck, "chkFunctions"),
      Same(U"UDT", kCheck, "chkUDT"),
      Same(U"Security", kCheck, "chkSecurity"),
      Same(U"Generic", kCheck, "chkGeneric"),
      Same(U"DropProcs", kCheck, "chkDropProcs"),
      Same(U"DropTables", kCheck, "chkDropTables"),
      Same(U"DropTriggers", kCheck, "chkDropTriggers"),
      Same(U"DropViews", kCheck, "chkDropView"),
      Same(U"DropIndicies", kCheck, "chkDropIndices"),
      Same(U"DropFunctions", kCheck, "chkDropFunction"),
      Same(U"AllFiles", kOption, "chkAllFiles", true, "chkSelectFiles"),
      Same(U"ExternalList", kOption, "chkExternal", true, "chkSourceDir"),
      Same(U"ExternalFileList", kText, "edtExternalFileList"),
      Same(U"ExtendedProperties", kCheck, "chkExtendedProperties"),
      Same(U"RAISEERROR", kCheck, "chkRaiseError"),
      Same(U"Relative", kCheck, "chkOutputRelative"),
      Same(U"AnyUser", kCheck, "chkAnyUser"),
      Same(U"CHM", kCheck, "chkCHMOutput"),
      Same(U"XML", kCheck, "chkXMLOutput"),
      Same(U"Modern", kCheck, "chkModern"),
      Same(U"EMSource", kCheck, "chkIncludeEMSource"),
      {U"HideEncryptedSource", U"EncryptedSource", kCheck, "chkHideEncryptedSource", {}, true},
      Same(U"Dialect", kIndex, "edtDialect"),
      Same(U"TempInToc", kCheck, "chkIncludeTempInToc"),
      Same(U"SuppressTemps", kCheck, "chkSuppressTemp"),
      {U"IncludeTemp", U"Temp", kCheck, "chkIncludeTemps", {}, true},
      Same(U"DynSQL", kCheck, "chkProcessDynSQL"),
      Same(U"IncludeDynSQLExec", kCheck, "chkIncludeDynamicSQLExec"),
      Same(U"IncludeDynSQLCreate", kCheck, "chkIncludeDynSQLCreate"),
      Same(U"HTMLOutput", kCheck, "chkHTMLOutput"),
      Same(U"RDLFiles", kCheck, "chkParseRDL"),
      Same(U"RDL", kCheck, "chkRDL"),
      Same(U"XMLExt", kCheck, "chkXML"),
      Same(U"PDFOutput", kCheck, "chkPDFOutput"),
      Same(U"LaunchPDF", kCheck, "chkLaunchPDF", false),
      Same(U"PDFPage", kText, "cblPaegSize", false),
      {{}, U"ProjectName", kText, "edtProjectName", {}, false},
  };
  return schema;
}

const SettingDefinition* FindSetting(TextView valueName) {
  for (const auto& setting : SettingsSchema()) {
    // Rows without a store value are passed over; otherwise an empty name would match ProjectName,
    // which exists in project files only.
    if (!setting.value.empty() && platform::EqualsNoCase(setting.value, valueName)) return &setting;
  }
  return nullptr;
}

// A project key can differ from the store value: "Temp" is found here, while FindSetting() knows
// the same row as "IncludeTemp".
const SettingDefinition* FindProjectSetting(TextView projectKey) {
  for (const auto& setting : SettingsSchema()) {
    // The empty check keeps an empty key from matching a row that has no project key.
    if (!setting.projectKey.empty() && platform::EqualsNoCase(setting.projectKey, projectKey)) return &setting;
  }
  return nullptr;
}

}  // namespace desktop::options
