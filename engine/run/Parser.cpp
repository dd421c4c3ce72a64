#include "fendrake/Parser.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <new>

#include "engine/run/EngineContext.h"
#include "engine/run/config/EngineFolder.h"
#include "engine/run/ParserState.h"
#include "engine/run/config/ProjectFile.h"
#include "engine/run/ProjectRun.h"
#include "engine/support/modErrorHandler.h"
#include "platform/NameBytes.h"
#include "platform/OutOfMemory.h"
#include "platform/Paths.h"
#include "platform/modRegistry.h"

namespace fendrake {
namespace fs = std::filesystem;
namespace reg = platform::modRegistry;
namespace {

using platform::T;

constexpr char kHelpCompiler[] = "chmcmd";

Text Unquoted(const Text& text) { return platform::ReplaceAll(text, U"\"", U""); }

Text MachineValue(const char32_t* name) {
  return platform::TrimBlanks(reg::GetValue(reg::RootKey::LocalMachine, reg::kProductKey, name));
}

bool AsFlag(const Text& value) {
  const Text text = platform::LowerAscii(platform::TrimBlanks(value));
  if (text == U"true") return true;
  return !text.empty() && text != U"false" && text.find_first_not_of(U"-+0") != Text::npos &&
         text.find_first_not_of(U"-+0123456789") == Text::npos;
}

// The installation folder: the settings' SystemRoot, else the engine's own.
Text InstallationFolder() { return InstallationFolderOf(MachineValue(U"SystemRoot"), EngineFolder()); }

[[noreturn]] void Fail(const Text& message) {
  WriteLog(message, 0);
  throw EngineError(platform::kErrUserFacing, T("Cartalune"), message);
}

}  // namespace

// The folder of the help compiler on the PATH, or empty.
Text FindHelpCompiler() {
  const char* path = std::getenv("PATH");
  if (!path) return {};
  for (const Text& folder : platform::Split(platform::FromNameBytes(path), U":")) {
    if (folder.empty()) continue;
    const fs::path candidate = platform::MapPath(folder) / kHelpCompiler;
    std::error_code ec;
    if (fs::is_regular_file(candidate, ec) && ::access(candidate.c_str(), X_OK) == 0) return folder;
  }
  return {};
}

namespace {

bool CheckHelpCompiler(EngineContext& engine) {
  engine.HelpCompilerFolder = FindHelpCompiler();
  if (!engine.HelpCompilerFolder.empty()) return true;
  WriteLog(T("The help compiler ") + T(kHelpCompiler) + T(" was not found on the PATH."), 0);
  return false;
}

// The XML DOM is built in (libxml2); the name is what documents are made with.
bool CheckXMLParser(EngineContext& engine) {
  engine.XMLDOMProgID = T("Msxml2.DOMDocument.3.0");
  return true;
}

// A path rooted in a drive, a share or "/" is used as it is; any other is
// looked for in the engine's folder. Either way a file that is not there
// gives no path, so the client hears "not found" rather than a load error.
Text ResolveProjectPath(const Text& stored) {
  const Text path = Unquoted(stored);
  const Text full = IsRootedPath(path) ? path : EngineFolder() + path;
  std::error_code ec;
  const fs::path file = platform::MapPath(full);
  if (path.empty() || !fs::is_regular_file(file, ec)) return {};
  return IsRootedPath(path) ? path : platform::PathText(fs::absolute(file, ec));
}

bool InstallationPresent(const Text& root) {
  std::error_code ec;
  return fs::is_directory(platform::ResolvePath(JoinPath(root, U"Templates")), ec);
}

}  // namespace

Text InstallationFolderOf(const Text& storedSystemRoot, const Text& ownFolder) {
  return JoinPath(storedSystemRoot.empty() ? ownFolder : storedSystemRoot, U"");
}

void CheckInstallation(const Text& folder) {
  if (folder.empty() || !InstallationPresent(folder)) {
    Fail(T("\r\nThe Cartalune installation files were not found in [") + folder +
         T("].\r\nPlease reinstall Cartalune."));
  }
}

Parser::Parser() : state_(std::make_unique<ParserState>()), engine_(EngineContext::Acquire()) {
  SetExeName(T("Cartalune"));
}

Parser::~Parser() = default;

std::shared_ptr<HTMLGenerator> Parser::HTML(const Text& strCHM, const Text& strXML) {
  if (!generator_) {
    LoadLogMaskFromSettings();
    state_->SystemRoot = InstallationFolder();
    InitLogPath();
    engine_->HelpCompilerFolder = strCHM;
    engine_->XMLDOMProgID = strXML;
    generator_ = std::make_shared<HTMLGenerator>();
  }
  return generator_;
}

namespace {

void ProcessProjectFile(ParserState& s, EngineContext& engine) {
  const Text project = s.ProjectFile;
  s.MissingSourceNotice.clear();
  s.SystemRoot = InstallationFolder();
  s.ACL = AsFlag(MachineValue(U"ACL"));
  if (!s.LogLevelSet) LoadLogMaskFromSettings();
  CheckInstallation(s.SystemRoot);
  if (project.empty()) Fail(T("\r\nNo project file was supplied."));
  if (!CheckHelpCompiler(engine)) {
    Fail(T("\r\nThe Microsoft HTML Help Workshop compiler is not installed on this system.\r\nCartalune was unable "
           "to compile the generated help into an HTMLHelp file.\r\nPlease see the troubleshooting section of the "
           "manual for details on how to obtain the compiler from Microsoft."));
  }
  if (!CheckXMLParser(engine)) {
    Fail(T("\r\nMSXML3 or higher was not found on this system.\r\nCartalune requires MSXML3 or higher."));
  }
  InitLogPath();
  const Text path = ResolveProjectPath(project);
  if (path.empty()) {
    Fail(platform::ReplaceAll(T("\r\nThe project file %s was not found.\r\nPlease verify that the project file "
                                "exists, and the name specified was entered correctly."),
                              U"%s", project));
  }
  LoadProjectFile(s, path);
  if (!s.OutputPath.empty()) ApplyOutputPath(s.OutputPath, s.DestinationFolder, s.Settings.Project);
  if (s.DestinationFolder.empty()) {
    Fail(platform::ReplaceAll(T("\r\nThe project file %s names no output folder.\r\nPlease give one with /O."),
                              U"%s", path));
  }
  std::error_code ec;
  if (!fs::is_directory(platform::MapPath(s.DestinationFolder), ec)) {
    Fail(platform::ReplaceAll(T("\r\nAn error occured attempting to validate that the output path [%s] exists.\r\n"
                                "Please verify that the output path exists, and that write access is enabled for "
                                "this path."),
                              U"%s", s.DestinationFolder));
  }
  RunProject(s);
  s.SelectedFiles.reset();
  s.ExternalFiles.reset();
}

}  // namespace

bool Parser::ProcessProject() {
  // A run that fails before it comes to its output folder's lock still
  // writes its log file, the lines kept till then included.
  struct LogRelease {
    ~LogRelease() { ReleaseClientLog(); }
  } release;
  try {
    ProcessProjectFile(*state_, *engine_);
  } catch (const std::bad_alloc&) {
    WriteLog(platform::FromUtf8(platform::kOutOfMemoryMessage), 0);
    throw;
  }
  return false;
}

void Parser::SetDisplayHelpFile(bool value) { state_->DisplayHelpFile = value; }

void Parser::SetOutputPath(const Text& path) {
  Text out = platform::TrimBlanks(Unquoted(path));
  if (out.size() > 1 && (out.back() == U'\\' || out.back() == U'/')) out.pop_back();
  state_->OutputPath = out;
}

void Parser::SetProjectFile(const Text& path) { state_->ProjectFile = platform::TrimBlanks(Unquoted(path)); }

void Parser::SetLogFile(const Text& path) {
  SetClientLogFile(path);
  HoldClientLog();
}

bool Parser::LogFileLeftAsItWas() const { return ClientLogDropped(); }

const Text& Parser::MissingSourceNotice() const { return state_->MissingSourceNotice; }

void Parser::SetLoggingLevel(int32_t level) {
  SetLogMask(level);
  state_->LogLevelSet = true;
}

void Parser::SetServerName(const Text& value) { state_->ServerName = value; }
void Parser::SetDBName(const Text& value) { state_->DBName = value; }
void Parser::SetUserName(const Text& value) { state_->UserName = value; }
void Parser::SetPassword(const Text& value) { state_->Password = value; }
void Parser::SetDisplayPDFFile(bool value) { state_->DisplayPDFFile = value; }

const ParserState& Parser::State() const { return *state_; }

void RegisterParser(platform::ProgIdFactory& factory) {
  factory.Register<Parser>(kParserProgId, [] { return std::make_shared<Parser>(); });
}

}  // namespace fendrake
