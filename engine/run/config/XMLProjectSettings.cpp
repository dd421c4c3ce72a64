#include "engine/run/config/XMLProjectSettings.h"

#include "engine/run/config/StoredPassword.h"

#include <charconv>
#include <string>

#include "engine/model/modXMLHelper.h"
#include "engine/run/config/InstallationLoader.h"
#include "engine/run/config/ProjectFile.h"
#include "engine/run/RunContext.h"
#include "engine/support/EngineDialect.h"
#include "engine/support/modErrorHandler.h"

namespace fendrake {

using platform::T;

namespace {

constexpr char32_t kSettings[] = U"//Config/Settings";
constexpr char32_t kDrop[] = U"//Config/Settings/Drop";

using Flag = bool GeneratorSettings::*;

struct FlagSetting {
  const char* attribute;
  Flag field;
};

// Read after CaseSensitive and Colorize, in file order.
constexpr FlagSetting kEarlyFlags[] = {
    {"Override", &GeneratorSettings::ForceOverride},
    {"IncludeSource", &GeneratorSettings::IncludeSource},
    {"LaunchHelp", &GeneratorSettings::LaunchHelp},
    {"LaunchPDF", &GeneratorSettings::LaunchPDF},
    {"ExtendedProperties", &GeneratorSettings::UseExtendedProperties},
    {"ParseFunctions", &GeneratorSettings::ParseFunctions},
    {"ParseRoles", &GeneratorSettings::ParseRoles},
    {"ParseIndicies", &GeneratorSettings::ParseIndicies},
    {"ParseProcs", &GeneratorSettings::ParseProcs},
    {"ParseRaiseErrors", &GeneratorSettings::ParseRaiseErrors},
    {"ParseTables", &GeneratorSettings::ParseTables},
    {"ParseTriggers", &GeneratorSettings::ParseTriggers},
    {"ParseUDTs", &GeneratorSettings::ParseUDTs},
    {"ParseViews", &GeneratorSettings::ParseViews},
    {"ParseGeneric", &GeneratorSettings::ParseGeneric},
    {"ParseRDL", &GeneratorSettings::ParseRDL},
};

constexpr FlagSetting kDropFlags[] = {
    {"IgnoreFunctions", &GeneratorSettings::IgnoreDropFunctions},
    {"IgnoreIndices", &GeneratorSettings::IgnoreDropIndicies},
    {"IgnoreProcs", &GeneratorSettings::IgnoreDropProcs},
    {"IgnoreTables", &GeneratorSettings::IgnoreDropTables},
    {"IgnoreTriggers", &GeneratorSettings::IgnoreDropTriggers},
    {"IgnoreViews", &GeneratorSettings::IgnoreDropViews},
};

constexpr FlagSetting kObjectFlags[] = {
    {"ClassicCHM", &GeneratorSettings::ClassicOutput},
    {"IncludeEMSource", &GeneratorSettings::IncludeEMSource},
    {"IncludeTemps", &GeneratorSettings::IncludeTemps},
    {"HideEncrypted", &GeneratorSettings::HideEncryptedSource},
};

constexpr FlagSetting kDynamicFlags[] = {
    {"ListDynamicSQLCalls", &GeneratorSettings::IncludeDynamicSQLInOutput},
    {"ProcessDynamicSQL", &GeneratorSettings::ProcessDynamicSQL},
    {"ProcessDynamicSQLCreates", &GeneratorSettings::IncludeDynamicSQLCreate},
    {"SuppressTempDataModifications", &GeneratorSettings::SuppressTempDataModifications},
    {"IncludeTempObjectsInToC", &GeneratorSettings::IncludeTempObjectsInToC},
};

constexpr FlagSetting kOnlineFlags[] = {
    {"CHMOutput", &GeneratorSettings::CHMOutput},
    {"OnlineMode", &GeneratorSettings::OnlineMode},
};

Text AttributeXPath(const char* name) { return T("@") + T(name); }

bool ReadFlag(const char32_t* xpath, const char* name, bool current) {
  return GetBooleanAttributeValue(xpath, AttributeXPath(name), current);
}

Text ReadSetting(const char* name) { return GetAttributeValue(kSettings, AttributeXPath(name)); }

template <size_t N>
void ApplyFlags(GeneratorSettings& settings, const char32_t* xpath, const FlagSetting (&flags)[N],
                ResumeSteps& steps) {
  for (const FlagSetting& flag : flags) {
    steps([&] { settings.*flag.field = ReadFlag(xpath, flag.attribute, settings.*flag.field); });
  }
}

// A text setting applied only when the file gives a non-empty value.
void ApplyText(const char* name, Text& target, ResumeSteps& steps) {
  steps([&] {
    Text value = ReadSetting(name);
    if (!value.empty()) target = std::move(value);
  });
}

// Trimmed, and one trailing separator removed.
Text FolderSetting(const Text& value) {
  Text folder = platform::TrimBlanks(value);
  if (!folder.empty() && (folder.back() == U'\\' || folder.back() == U'/')) folder.pop_back();
  return folder;
}

void ApplyFolder(const char* name, Text& target, const Text& fileFolder, ResumeSteps& steps) {
  steps([&] {
    const Text folder = FolderSetting(ReadSetting(name));
    if (!folder.empty()) target = AnchoredFolder(folder, fileFolder);
  });
}

void ApplyNamesAndPaths(HTMLGenerator& generator, const Text& fileFolder, ResumeSteps& steps) {
  GeneratorSettings& settings = generator.Settings();
  ApplyText("ProjectName", settings.ProjectName, steps);
  steps([&] {
    if (const auto count = WholeNumber(ReadSetting("SpaceCount"))) generator.SetSpaceCount(*count);
  });
  steps([&] {
    const Text output = ReadSetting("OutputFileName");
    if (!output.empty()) generator.SetProjectFile(output);
  });
  ApplyFolder("SourcePath", settings.SourcePath, fileFolder, steps);
  ApplyFolder("DestinationPath", settings.DestinationPath, fileFolder, steps);
}

// The password is a secret: it is never written to the log.
void ApplyPassword(GeneratorSettings& settings, ResumeSteps& steps) {
  steps([&] {
    Text password = ReadSetting("SQLPassword");
    if (password.empty()) return;
    settings.Password = OpenedPassword(password, T("XML project file"));
  });
}

void ApplyOutputsAndOnline(GeneratorSettings& settings, ResumeSteps& steps) {
  steps([&] {
    if (!settings.ClassicOutput) settings.HTMLOutput = ReadFlag(kSettings, "HTMLOutput", settings.HTMLOutput);
  });
  ApplyFlags(settings, kSettings, kOnlineFlags, steps);
  ApplyText("SQLServerName", settings.ServerName, steps);
  ApplyText("SQLDatabaseName", settings.DBName, steps);
  ApplyText("SQLUserName", settings.UserName, steps);
  ApplyPassword(settings, steps);
  steps([&] { settings.PDFOutput = ReadFlag(kSettings, "PDFOutput", settings.PDFOutput); });
}

}  // namespace

std::optional<int32_t> WholeNumber(const Text& text) {
  const std::string digits = platform::ToUtf8(platform::TrimBlanks(text));
  if (digits.empty()) return std::nullopt;
  int32_t number = 0;
  const char* first = digits.data() + (digits.front() == '+' ? 1 : 0);
  const char* last = digits.data() + digits.size();
  const auto [end, ec] = std::from_chars(first, last, number);
  if (ec != std::errc() || end != last) return std::nullopt;
  return number;
}

void OverrideDialect(RunContext& run, const Text& value) {
  const auto dialect = WholeNumber(value);
  if (!dialect) {
    if (!platform::TrimBlanks(value).empty()) {
      WriteLog(T("The XML project file's Dialect [") + value + T("] is not a number and is ignored."), 0);
    }
    return;
  }
  if (*dialect < kDialectSqlServer2000 || *dialect > kDialectSqlServer2005) {
    WriteLog(T("The XML project file's Dialect [") + value + T("] names no known dialect and is ignored."), 0);
    return;
  }
  if (*dialect == EngineDialect()) return;
  SetEngineDialect(*dialect);
  WriteLog(T("SQL Dialect overridden to ") + platform::ToText(*dialect), 0);
  LoadDialectColourTables(run);
}

void ApplyXMLProjectSettings(HTMLGenerator& generator, const Text& fileFolder, ResumeSteps& steps) {
  GeneratorSettings& settings = generator.Settings();
  steps([&] { settings.AnyUser = ReadFlag(kSettings, "AnyUser", settings.AnyUser); });
  steps([&] { generator.SetCaseSensitive(ReadFlag(kSettings, "CaseSensitive", generator.CaseSensitive())); });
  steps([&] { generator.SetColorize(ReadFlag(kSettings, "Colorize", generator.Colorize())); });
  ApplyFlags(settings, kSettings, kEarlyFlags, steps);
  ApplyFlags(settings, kDrop, kDropFlags, steps);
  ApplyFlags(settings, kSettings, kObjectFlags, steps);
  ApplyNamesAndPaths(generator, fileFolder, steps);
  ApplyFlags(settings, kSettings, kDynamicFlags, steps);
  steps([&] { generator.Context().ExtraLanguageFile = ReadSetting("Language"); });
  ApplyOutputsAndOnline(settings, steps);
}

}  // namespace fendrake
