#include "engine/run/ProjectRun.h"

#include "engine/run/config/StoredPassword.h"

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/run/ExternalFileList.h"
#include "engine/run/config/ProjectFile.h"
#include "engine/run/config/ProjectFileStore.h"
#include "engine/run/source/FolderListing.h"
#include "engine/run/ProjectRunSteps.h"
#include "engine/run/RunContext.h"
#include "engine/run/source/SourceFileProcessing.h"
#include "engine/support/ProtectedSecret.h"
#include "engine/support/modErrorHandler.h"
#include "fendrake/HTMLGenerator.h"
#include "platform/HostHook.h"
#include "platform/Paths.h"
#include "platform/StopRequest.h"
#include "platform/WriteProbe.h"

namespace fendrake {
namespace fs = std::filesystem;
namespace {

using platform::LetHostRun;
using platform::T;

constexpr char32_t kRunSource[] = U"Fendrake::Parser";
constexpr int32_t kErrPermissionDenied = 70;
constexpr int32_t kErrPathFileAccess = 75;

AttributesPtr NewPathList() {
  auto list = std::make_shared<Attributes>();
  list->SetTrimString(false);
  return list;
}

bool FolderExists(TextView path) {
  std::error_code ec;
  return !path.empty() && fs::is_directory(platform::MapPath(path), ec);
}

Text Substituted(const char* message, const Text& value) { return platform::ReplaceAll(T(message), U"%s", value); }

int32_t FileSystemErrorNumber(int error) {
  switch (error) {
    case ENOENT: return platform::kErrPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS: return kErrPermissionDenied;
    default: return kErrPathFileAccess;
  }
}

[[noreturn]] void FailWithNumber(int32_t number, const Text& message) {
  WriteLog(message, 0);
  throw EngineError(number, kRunSource, message);
}

bool IsSelectedFile(const ParserState& state, const fs::path& file) {
  return IsSelectedFileType(state.Settings, platform::LowerAscii(platform::PathText(file.filename())));
}

// What the walk passed over is logged when it would have been taken: a file
// of a selected type, a folder link when sub-folders are walked.
void LogSkippedEntries(const ParserState& state, const FolderListing& listing, const fs::path& within) {
  for (const SkippedEntry& entry : listing.Skipped) {
    const bool folder = entry.Reason == SkippedEntry::Why::FolderLink;
    if (folder ? state.Settings.Recurse : IsSelectedFile(state, entry.Path)) {
      WriteLog(SkippedEntryLine(entry, within), 0);
    }
  }
}

void AddFolderFiles(ParserState& state, const fs::path& folder, const fs::path& within) {
  const FolderListing listing = ListFolder(folder, within);
  // A folder the user may not read would otherwise lose its scripts unsaid.
  if (!listing.Opened) {
    WriteLog(UnreadableFolderLine(folder, listing), 0);
    return;
  }
  if (state.Settings.Recurse) {
    for (const fs::path& sub : listing.Folders) {
      AddFolderFiles(state, sub, within);
      LetHostRun();
    }
  }
  LogSkippedEntries(state, listing, within);
  for (const fs::path& file : listing.Files) {
    if (!IsSelectedFile(state, file)) continue;
    const Text path = platform::PathText(file);
    state.SelectedFiles->Add(path, path);
  }
}

void CheckOutputFolder(const ParserState& state, const Text& outputFile) {
  const Text& destination = state.DestinationFolder;
  if (const std::error_code probe = platform::ProbeFileCreation(platform::MapPath(destination))) {
    FailWithNumber(FileSystemErrorNumber(probe.value()),
                   Substituted("\r\nYou do not have sufficient rights to create a file in the output folder [%s], or "
                               "the folder does not exist.",
                               destination));
  }
  if (const int32_t number = CheckOldOutput(outputFile)) {
    FailWithNumber(number,
                   Substituted("\r\nThe output file %s is currently either read-only or open or you do not have "
                               "sufficient permission to modify it.\r\nCartalune will not be able to compile a new "
                               "version until this is resolved.",
                               outputFile));
  }
}

void CopySettings(HTMLGenerator& g, const ParserState& state) {
  const ProjectSettings& p = state.Settings;
  GeneratorSettings& s = g.Settings();
  s.DestinationPath = state.DestinationFolder;
  s.SourcePath = state.SourceFolder;
  s.ProjectName = p.ProjectName;
  g.SetProjectFile(p.Project);
  s.ForceOverride = p.Override;
  s.ShowSourceFilename = p.ShowSource;
  g.SetCaseSensitive(p.CaseSensitive);
  s.DefaultNull = true;
  s.ClassicOutput = !p.Modern;
  s.IncludeEMSource = p.EMSource;
  s.IncludeSource = p.Source;
  s.XMLDocumentFollows = p.XML;
  s.LaunchHelp = state.DisplayHelpFile;
  g.SetColorize(p.Colorize);
  g.SetSpaceCount(p.Tabs + 1);
  s.ParseIndicies = p.Indicies;
  s.ParseProcs = p.Procs;
  s.ParseTables = p.Tables;
  s.ParseTriggers = p.Triggers;
  s.ParseViews = p.Views;
  s.ParseFunctions = p.Functions;
  s.ParseUDTs = p.UDT;
  s.ParseRaiseErrors = p.RAISEERROR;
  s.UseExtendedProperties = p.ExtendedProperties;
  s.AnyUser = p.AnyUser;
  s.TimeLimit = p.TimeLimit;
  g.SetSystemRoot(state.SystemRoot);
  s.ParseRoles = p.Security;
  s.ParseGeneric = p.Generic;
  s.ParseRDL = p.RDLFiles;
  s.IgnoreDropFunctions = p.DropFunctions;
  s.IgnoreDropIndicies = p.DropIndicies;
  s.IgnoreDropProcs = p.DropProcs;
  s.IgnoreDropTables = p.DropTables;
  s.IgnoreDropTriggers = p.DropTriggers;
  s.IgnoreDropViews = p.DropViews;
  s.IncludeTemps = p.Temp;
  s.HideEncryptedSource = p.EncryptedSource;
  g.SetDialect(p.Dialect + 1);
  s.SuppressTempDataModifications = p.SuppressTemps;
  s.IncludeTempObjectsInToC = p.TempInToc;
  s.ProcessDynamicSQL = p.DynSQL;
  s.IncludeDynamicSQLCreate = p.IncludeDynSQLCreate;
  s.IncludeDynamicSQLInOutput = p.IncludeDynSQLExec;
  s.HTMLOutput = p.HTMLOutput;
  s.CHMOutput = p.CHM;
  s.OnlineMode = p.OnlineMode;
  s.ServerName = state.ServerName;
  s.DBName = state.DBName;
  s.UserName = state.UserName;
  s.Password = state.Password;
  s.PDFOutput = p.PDFOutput;
  s.PageSize = p.PDFPage;
  s.LaunchPDF = state.DisplayPDFFile;
}

// Every file of the list through the generator; the number that could be read.
int32_t ProcessInputFiles(HTMLGenerator& g, const ParserState& state) {
  WriteLog(T("Starting offline mode processing"), 0);
  const bool fullPaths = state.Settings.ExternalList || state.Settings.AllFiles;
  const Attributes& list = state.Settings.ExternalList ? *state.ExternalFiles : *state.SelectedFiles;
  int32_t read = 0;
  for (const AttributeItemPtr& item : list.Items()) {
    if (platform::StopRequested()) break;
    if (fullPaths) {
      g.SetInputFileName(item->Value);
    } else {
      g.SetFileName(item->Value);
    }
    LetHostRun();
    if (ProcessFile(g.Context())) ++read;
  }
  return read;
}

// A run that found no script to read fails; when the stored source folder
// was missing, that is most likely why, so the message says so too.
[[noreturn]] void FailForWantOfInput(const ParserState& state, const Text& message) {
  FailRun(state.MissingSourceNotice.empty() ? message : message + T("\r\n") + state.MissingSourceNotice);
}

// A run that read nothing or whose output steps failed ends as a failure,
// after every step that could run has run.
void CheckRunOutcome(const ParserState& state, const RunContext& run, int32_t filesRead, int32_t fileCount) {
  const Text problems = RunProblems(run, filesRead, fileCount);
  if (problems.empty()) return;
  if (filesRead == 0) FailForWantOfInput(state, problems + T("\r\nSee the log for details."));
  FailRun(problems + T("\r\nSee the log for details."));
}

// After an interrupt nothing more is read or written.
void StopIfInterrupted() {
  if (platform::StopRequested()) FailRun(T("\r\nThe run was interrupted."));
}

// A project that documents no kind of object (a file cut short loses the
// switches) would run to an empty help file without a word.
bool AnyObjectTypeSelected(const ProjectSettings& p) {
  return p.Functions || p.Indicies || p.Procs || p.Generic || p.Tables || p.Triggers || p.UDT || p.Security ||
         p.Views || p.RDLFiles;
}

bool IsKnownPageSize(const Text& size) {
  for (const char* known : {"Letter", "Legal", "A4"}) {
    if (platform::EqualsNoCase(size, T(known))) return true;
  }
  return false;
}

}  // namespace

Text RunProblems(const RunContext& run, int32_t filesRead, int32_t fileCount) {
  Text problems;
  if (fileCount > 0 && filesRead == 0) problems += T("\r\nNone of the input files could be read.");
  for (size_t i = 0; i < run.FailedSteps.size(); ++i) {
    const Text reason = i < run.FailedStepReasons.size() ? run.FailedStepReasons[i] : Text();
    problems += T("\r\nThe output step ") + run.FailedSteps[i] + T(" failed");
    if (reason.empty()) {
      problems += T(".");
    } else {
      problems += T(": ") + reason + (reason.back() == U'.' ? T("") : T("."));
    }
  }
  if (run.FailedOutputObjects && run.FailedOutputObjects->Count() > 0) {
    problems += T("\r\n") + platform::ToText(run.FailedOutputObjects->Count()) +
                T(" pages could not be written.");
  }
  return problems;
}

int32_t CheckOldOutput(const Text& outputFile) {
  std::error_code ec;
  // A read-only output file stays, as the shell would leave it. A link is
  // replaced, whatever it leads to.
  const fs::path output = platform::MapPath(outputFile);
  const fs::file_status status = fs::symlink_status(output, ec);
  if (!fs::exists(status) || fs::is_symlink(status)) return 0;
  if (::access(output.c_str(), W_OK) != 0 || fs::is_directory(status)) return kErrPermissionDenied;
  return 0;
}

void FailRun(const Text& message) { FailWithNumber(platform::kErrUserFacing, message); }

bool IsSelectedFileType(const ProjectSettings& s, const Text& name) {
  const auto endsWith = [&name](TextView tail) {
    return name.size() >= tail.size() && TextView(name).substr(name.size() - tail.size()) == tail;
  };
  if (s.Extension.size() > 1 && endsWith(s.Extension)) return true;
  const std::pair<const char32_t*, bool> types[] = {
      {U".sp", s.SP},   {U".sql", s.SQL}, {U".ssq", s.SSQ},          {U".tsq", s.TSQ},
      {U".txt", s.TXT}, {U".db", s.DB},   {U".query", s.QUERY},      {U".rdl", s.RDLFiles && s.RDL},
      {U".xml", s.RDLFiles && s.XMLExt},
  };
  for (const auto& [tail, on] : types) {
    if (on && endsWith(tail)) return true;
  }
  return false;
}

void LoadProjectFile(ParserState& state, const Text& path) {
  const ProjectFileRead read = ReadProjectFile(path);
  if (!read.Contents) {
    LogAndRaise(read.Missing ? platform::kErrFileNotFound : kErrPathFileAccess, T("Cartalune"),
                Substituted("\r\nAn error was encountered loading the project file %s.\r\nThe error returned was: ",
                            path) +
                    read.Reason);
  }
  if (!read.Notice.line.empty()) WriteLog(read.Notice.line, read.Notice.level);
  // Any other file (a script named by mistake) would run as a project of
  // no settings and fail for want of an output folder.
  if (!IsProjectFileText(*read.Contents)) {
    LogAndRaise(platform::kErrUserFacing, T("Cartalune"),
                Substituted("\r\nThe file [%s] is not a Cartalune project file.", path));
  }
  ProjectFileContents contents = ParseProjectFileText(*read.Contents, state.ACL);
  state.Settings = std::move(contents.Settings);
  state.Settings.SQLPassword = OpenedPassword(state.Settings.SQLPassword, T("project file"));
  state.ServerName = state.Settings.SQLServerName;
  state.DBName = state.Settings.SQLDatabaseName;
  state.UserName = state.Settings.SQLUserName;
  state.Password = state.Settings.SQLPassword;
  const ProjectFolders folders = ResolveProjectFolders(state.Settings, FolderOfPath(path), FolderExists);
  state.SourceFolder = folders.Source;
  state.DestinationFolder = folders.Destination;
  state.MissingSourceNotice = folders.MissingSourceNotice;
  if (!state.MissingSourceNotice.empty()) WriteLog(state.MissingSourceNotice, 0);
  if (state.Settings.ExternalList) state.Settings.ExternalFileList = folders.ExternalFileList;
  state.ExternalFiles.reset();
  if (state.Settings.AllFiles) {
    state.SelectedFiles = NewPathList();
    BuildFolderFileList(state);
  } else {
    state.SelectedFiles = std::move(contents.SelectedFiles);
  }
}

void BuildFolderFileList(ParserState& state) {
  if (state.SourceFolder.empty()) return;
  if (!FolderExists(state.SourceFolder)) {
    WriteLog(T("Error locating input path: ") + state.SourceFolder + T(". Error: Path not found (") +
                 platform::ToText(platform::kErrPathNotFound) + T(")"),
             0);
    state.SourceFolder.clear();
    return;
  }
  LetHostRun();
  const fs::path folder = platform::MapPath(state.SourceFolder);
  AddFolderFiles(state, folder, WalkRoot(folder));
}

void LoadExternalFileList(ParserState& state, const Text& path) {
  state.ExternalFiles = ReadExternalFileList(path, state.SourceFolder, [](const Text& line) { WriteLog(line, 0); });
}

void RunProject(ParserState& state) {
  const ProjectSettings& p = state.Settings;
  if (p.ExternalList) {
    LoadExternalFileList(state, p.ExternalFileList);
    if (state.ExternalFiles->Count() == 0) {
      FailForWantOfInput(state, Substituted("\r\nThe external file list %s you specified does not contain any "
                                            "files, or the files listed in it were not found.",
                                            p.ExternalFileList));
    }
  } else if (!state.SelectedFiles || state.SelectedFiles->Count() == 0) {
    FailForWantOfInput(state, T("\r\nYou have not selected any files to process."));
  }
  if (!AnyObjectTypeSelected(p)) FailRun(T("\r\nYou must select at least one type of SQL object to document."));
  if (p.PDFOutput && !IsKnownPageSize(p.PDFPage)) {
    FailRun(Substituted("\r\nThe PDF page size [%s] is not supported.\r\nUse Letter, Legal or A4.", p.PDFPage));
  }
  CheckOutputFolder(state, JoinPath(state.DestinationFolder, p.Project));

  HTMLGenerator g;
  g.Settings().SilentMode = true;
  WriteLog(T("Batch processing started on project [") + p.Project + T("]."), 0);
  if (!g.InitOK()) {
    throw EngineError(platform::kErrUserFacing, kRunSource,
                      T("One or more required configuration files is missing.  Cartalune cannot continue.\r\n"
                        "Please reinstall, or contact technical support."));
  }
  CopySettings(g, state);
  // Before any file is read: a second run into the folder fails at once.
  g.LockOutputFolder();
  RunConfigurationStep(g);
  const Attributes& list = p.ExternalList ? *state.ExternalFiles : *state.SelectedFiles;
  const int32_t read = ProcessInputFiles(g, state);
  StopIfInterrupted();
  WriteLog(T("Starting online processing"), 0);
  RunOnlineStep(g);
  StopIfInterrupted();
  RunOutputSteps(g, p);
  StopIfInterrupted();
  CheckRunOutcome(state, g.Context(), read, list.Count());
}

}  // namespace fendrake
