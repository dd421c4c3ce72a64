#include "engine/run/config/ProjectFile.h"

#include <optional>
#include <vector>

#include "engine/run/config/TimeLimit.h"
#include "engine/support/modAPI.h"

namespace fendrake {
namespace {

using platform::T;

bool IsSeparator(char32_t c) { return c == U'\\' || c == U'/'; }
bool HasDrive(TextView path) {
  return path.size() >= 2 && path[1] == U':' &&
         ((path[0] >= U'A' && path[0] <= U'Z') || (path[0] >= U'a' && path[0] <= U'z'));
}
bool IsUnc(TextView path) { return path.size() >= 2 && path[0] == U'\\' && path[1] == U'\\'; }
bool IsPosix(TextView path) { return !path.empty() && path[0] == U'/'; }
char32_t SeparatorOf(TextView path) { return IsPosix(path) ? U'/' : U'\\'; }

std::optional<bool> AsBoolean(TextView value) {
  const Text text = platform::LowerAscii(platform::TrimBlanks(value));
  if (text == U"true") return true;
  if (text == U"false") return false;
  if (text.empty()) return std::nullopt;
  size_t i = (text[0] == U'-' || text[0] == U'+') ? 1 : 0;
  if (i == text.size()) return std::nullopt;
  bool nonZero = false;
  for (; i < text.size(); ++i) {
    if (text[i] < U'0' || text[i] > U'9') return std::nullopt;
    nonZero = nonZero || text[i] != U'0';
  }
  return nonZero;
}

// Small decimal numbers only: list indices of the project format.
std::optional<int32_t> AsNumber(TextView value) {
  const Text text = platform::TrimBlanks(value);
  if (text.empty() || text.size() > 9) return std::nullopt;
  int32_t number = 0;
  for (char32_t c : text) {
    if (c < U'0' || c > U'9') return std::nullopt;
    number = number * 10 + static_cast<int32_t>(c - U'0');
  }
  return number;
}

class SettingsReader {
 public:
  explicit SettingsReader(const Attributes& list) : list_(list) {}
  std::optional<Text> Value(TextView key) const {
    if (!list_.Exists(key)) return std::nullopt;
    return list_.Item(key)->Value;
  }
  void Flag(TextView key, bool& target) const {
    if (const auto value = Value(key)) {
      if (const auto flag = AsBoolean(*value)) target = *flag;
    }
  }
  void String(TextView key, Text& target) const {
    if (const auto value = Value(key)) target = *value;
  }
  // A number in [0, limit]; anything else counts as absent.
  void Index(TextView key, int32_t& target, int32_t limit) const {
    if (const auto value = Value(key)) {
      const auto number = AsNumber(*value);
      if (number && *number <= limit) target = *number;
    }
  }

 private:
  const Attributes& list_;
};

// The largest tab width a project may ask for; the format's list offers a few.
constexpr int32_t kMaxTabsIndex = 31;
constexpr int32_t kMaxDialectIndex = 3;

void ReadFlags(const SettingsReader& r, ProjectSettings& s) {
  const std::pair<const char32_t*, bool*> flags[] = {
      {U"Launch", &s.Launch}, {U"Override", &s.Override}, {U"Source", &s.Source},
      {U"Colorize", &s.Colorize}, {U"SP", &s.SP}, {U"SQL", &s.SQL}, {U"SSQ", &s.SSQ},
      {U"TSQ", &s.TSQ}, {U"TXT", &s.TXT}, {U"DB", &s.DB}, {U"QUERY", &s.QUERY},
      {U"Recurse", &s.Recurse}, {U"Cleanup", &s.Cleanup}, {U"ShowSource", &s.ShowSource},
      {U"CaseSensitive", &s.CaseSensitive}, {U"Procs", &s.Procs}, {U"Tables", &s.Tables},
      {U"Triggers", &s.Triggers}, {U"Views", &s.Views}, {U"Indicies", &s.Indicies},
      {U"Functions", &s.Functions}, {U"UDT", &s.UDT}, {U"ExtendedProperties", &s.ExtendedProperties},
      {U"RAISEERROR", &s.RAISEERROR}, {U"AllFiles", &s.AllFiles}, {U"ExternalList", &s.ExternalList},
      {U"Relative", &s.Relative}, {U"Security", &s.Security}, {U"Generic", &s.Generic},
      {U"CHM", &s.CHM}, {U"XML", &s.XML}, {U"Temp", &s.Temp}, {U"DropProcs", &s.DropProcs},
      {U"DropTables", &s.DropTables}, {U"DropTriggers", &s.DropTriggers}, {U"DropViews", &s.DropViews},
      {U"DropIndicies", &s.DropIndicies}, {U"DropFunctions", &s.DropFunctions}, {U"Modern", &s.Modern},
      {U"EMSource", &s.EMSource}, {U"EncryptedSource", &s.EncryptedSource},
      {U"SuppressTemps", &s.SuppressTemps}, {U"TempInToc", &s.TempInToc}, {U"DynSQL", &s.DynSQL},
      {U"IncludeDynSQLExec", &s.IncludeDynSQLExec}, {U"IncludeDynSQLCreate", &s.IncludeDynSQLCreate},
      {U"HTMLOutput", &s.HTMLOutput}, {U"RDLFiles", &s.RDLFiles}, {U"RDL", &s.RDL},
      {U"XMLExt", &s.XMLExt}, {U"PDFOutput", &s.PDFOutput}, {U"OnlineMode", &s.OnlineMode},
  };
  for (const auto& [key, target] : flags) r.Flag(key, *target);
}

void ReadTexts(const SettingsReader& r, ProjectSettings& s) {
  const std::pair<const char32_t*, Text*> texts[] = {
      {U"SaveDirectory", &s.SaveDirectory}, {U"LoadDirectory", &s.LoadDirectory},
      {U"Extension", &s.Extension}, {U"Project", &s.Project},
      {U"ExternalFileList", &s.ExternalFileList}, {U"SQLServerName", &s.SQLServerName},
      {U"SQLDatabaseName", &s.SQLDatabaseName}, {U"SQLUserName", &s.SQLUserName},
      {U"SQLPassword", &s.SQLPassword},
  };
  for (const auto& [key, target] : texts) r.String(key, *target);
}


std::vector<Text> PathParts(TextView path) {
  std::vector<Text> parts;
  for (Text& part : platform::Split(platform::ReplaceAll(path, U"/", U"\\"), U"\\")) {
    if (!part.empty()) parts.push_back(std::move(part));
  }
  return parts;
}

// S made absolute against the project folder when the relative path from
// S to the project folder exists.
Text FollowProjectFolder(const Text& folder, TextView projectFolder) {
  const Text relative = modAPI::GetRelativePath(folder, projectFolder);
  if (relative.empty()) return folder;
  return AbsoluteForm(JoinPath(folder, relative));
}

Text MissingFolderNotice(TextView missing, TextView read, TextView projectFolder, bool externalList) {
  const Text gone = WithoutTrailingSeparator(missing);
  const Text taken = WithoutTrailingSeparator(read);
  const Text what = externalList ? T("The folder [") + gone + T("] of the external file list")
                                 : T("The source folder [") + gone + T("]");
  if (taken == gone) return what + T(" was not found.");
  const bool followed = taken == WithoutTrailingSeparator(AbsoluteForm(projectFolder));
  return what + T(" was not found; ") + (followed ? T("the project file's folder [") : T("the folder [")) + taken +
         T("] is used instead.");
}

}  // namespace

Text RebaseDrive(TextView path, TextView reference) {
  if (!HasDrive(path) || !HasDrive(reference)) return Text(path);
  if (platform::AsciiLower(path[0]) == platform::AsciiLower(reference[0])) return Text(path);
  return Text(1, reference[0]) + Text(path.substr(1));
}

Text GetBaseName(TextView text) {
  const size_t dot = text.find(U'.');
  return Text(dot == TextView::npos ? text : text.substr(0, dot));
}

Text AnchoredFolder(const Text& folder, TextView fileFolder) {
  if (folder.empty() || folder == U".") return Text(fileFolder);
  if (IsRootedPath(folder)) return folder;
  return AbsoluteForm(JoinPath(fileFolder, folder));
}

Text FolderOfPath(TextView path) {
  const size_t cut = path.find_last_of(U"\\/");
  if (cut == TextView::npos) return {};
  if (cut == 0 && IsPosix(path)) return T("/");
  return Text(path.substr(0, cut));
}

bool IsRootedPath(TextView path) { return HasDrive(path) || IsUnc(path) || IsPosix(path); }

Text PageSizeOf(const std::optional<Text>& value) {
  if (!value || value->empty()) return T("Letter");
  for (const char* size : {"Letter", "Legal", "A4"}) {
    if (platform::EqualsNoCase(*value, T(size))) return T(size);
  }
  return *value;
}

Text JoinPath(TextView folder, TextView name) {
  if (folder.empty()) return Text(name);
  if (IsSeparator(folder.back())) return Text(folder) + Text(name);
  return Text(folder) + SeparatorOf(folder) + Text(name);
}

Text AbsoluteForm(TextView path) {
  if (!IsRootedPath(path)) return Text(path);
  Text root;
  std::vector<Text> parts = PathParts(path);
  size_t skip = 0;
  if (IsUnc(path)) {
    if (parts.size() < 2) return Text(path);
    root = U"\\\\" + parts[0] + U"\\" + parts[1];
    skip = 2;
  } else if (HasDrive(path)) {
    root = Text(path.substr(0, 2));
    parts = PathParts(path.substr(2));
  }
  const char32_t sep = SeparatorOf(path);
  std::vector<Text> kept;
  for (size_t i = skip; i < parts.size(); ++i) {
    if (parts[i] == U".") continue;
    if (parts[i] == U"..") {
      if (!kept.empty()) kept.pop_back();
      continue;
    }
    kept.push_back(parts[i]);
  }
  Text out = root;
  for (const Text& part : kept) out += sep + part;
  if (out.empty() || out == root) out += sep;
  return out;
}

Text WithoutTrailingSeparator(TextView path) {
  if (path.size() > 1 && IsSeparator(path.back()) && !(path.size() == 3 && HasDrive(path))) {
    return Text(path.substr(0, path.size() - 1));
  }
  return Text(path);
}

void ApplyOutputPath(TextView path, Text& destination, Text& project) {
  const Text trimmed = platform::TrimBlanks(path);
  if (trimmed.size() >= 4 && platform::EqualsNoCase(TextView(trimmed).substr(trimmed.size() - 4), U".chm")) {
    const size_t cut = trimmed.find_last_of(U"\\/");
    const Text name = cut == Text::npos ? trimmed : trimmed.substr(cut + 1);
    const Text folder = FolderOfPath(trimmed);
    if (!name.empty()) project = name;
    if (!folder.empty()) destination = folder;
    return;
  }
  destination = Text(path);
}

ProjectFolders ResolveProjectFolders(const ProjectSettings& settings, TextView projectFolder,
                                     const std::function<bool(TextView)>& folderExists) {
  ProjectFolders out;
  Text base;
  if (settings.ExternalList) {
    const Text& list = settings.ExternalFileList;
    const size_t cut = list.find_last_of(U"\\/");
    const Text stored = cut == Text::npos ? Text() : list.substr(0, cut);
    const Text name = cut == Text::npos ? list : list.substr(cut + 1);
    Text source = AnchoredFolder(stored, projectFolder);
    if (!folderExists(source)) {
      const Text missing = source;
      source = FollowProjectFolder(RebaseDrive(source, projectFolder), projectFolder);
      out.MissingSourceNotice = MissingFolderNotice(missing, source, projectFolder, true);
    }
    out.Source = source;
    out.ExternalFileList = JoinPath(source, name);
    base = AnchoredFolder(stored, projectFolder);
  } else {
    Text source = AnchoredFolder(settings.LoadDirectory, projectFolder);
    base = source;
    if (!folderExists(source)) {
      const Text rebased = RebaseDrive(source, projectFolder);
      base = rebased;
      const Text missing = source;
      source = FollowProjectFolder(rebased, projectFolder);
      out.MissingSourceNotice = MissingFolderNotice(missing, source, projectFolder, false);
    }
    out.Source = source;
  }
  if (settings.Relative && !settings.SaveDirectory.empty()) {
    const Text destination = RebaseDrive(settings.SaveDirectory, projectFolder);
    const Text relative = modAPI::GetRelativePath(base, destination);
    out.Destination = relative.empty() ? destination : AbsoluteForm(JoinPath(out.Source, relative));
  } else {
    out.Destination = AnchoredFolder(settings.SaveDirectory, projectFolder);
    if (settings.SaveDirectory.empty()) out.Destination.clear();
  }
  out.Source = WithoutTrailingSeparator(out.Source);
  out.Destination = WithoutTrailingSeparator(out.Destination);
  return out;
}

ProjectSettings ReadProjectSettings(const Attributes& list, bool acl) {
  ProjectSettings s;
  const SettingsReader r(list);
  ReadFlags(r, s);
  ReadTexts(r, s);
  r.Index(U"Tabs", s.Tabs, kMaxTabsIndex);
  r.Index(U"Dialect", s.Dialect, kMaxDialectIndex);
  s.PDFPage = PageSizeOf(r.Value(U"PDFPage"));
  r.Index(U"TimeLimit", s.TimeLimit, kMaxTimeLimit);
  r.String(U"ProjectName", s.ProjectName);
  if (s.ProjectName.empty()) s.ProjectName = GetBaseName(s.Project);
  s.AnyUser = false;
  if (acl) {
    s.AnyUser = true;
    r.Flag(U"AnyUser", s.AnyUser);
  }
  return s;
}

AttributesPtr NewSettingsList() {
  auto list = std::make_shared<Attributes>();
  list->SetFieldDelimiterToken(Text(1, kSettingsField));
  list->SetRecordDelimiterToken(Text(1, kSettingsSeparator));
  return list;
}

AttributesPtr NewSelectedFilesList() {
  auto list = std::make_shared<Attributes>();
  list->SetFieldDelimiterToken(Text(1, kFilesField));
  list->SetRecordDelimiterToken(Text(1, kFilesSeparator));
  return list;
}

ProjectFileContents ParseProjectFileText(TextView text, bool acl) {
  Attributes outer;
  outer.SetTrimString(false);
  outer.SetAttributeString(text);
  auto settings = NewSettingsList();
  if (outer.Exists(kSettingsRecord)) settings->SetAttributeString(outer.Item(kSettingsRecord)->Value);
  ProjectFileContents out;
  out.Settings = ReadProjectSettings(*settings, acl);
  out.SelectedFiles = NewSelectedFilesList();
  if (outer.Exists(kFilesRecord)) out.SelectedFiles->SetAttributeString(outer.Item(kFilesRecord)->Value);
  return out;
}

Text ProjectFileText(const Attributes& settings, const Attributes& selectedFiles) {
  Attributes outer;
  outer.SetTrimString(false);
  outer.Add(kSettingsRecord, settings.AttributeString());
  outer.Add(kFilesRecord, selectedFiles.AttributeString());
  return outer.AttributeString();
}

}  // namespace fendrake
