/*
 * Gives each fuzz input a repeatable start. A target splits its input into dialect and bytes,
 * calls BeginInput to reset and configure the engine-wide state, and only then builds a run
 * context or a generator on it. Files go to folders named after the process id.
 */
#include "fuzz/FuzzHarness.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>

#include "engine/model/XMLHelperContext.h"
#include "engine/run/EngineContext.h"
#include "engine/run/config/EngineFolder.h"
#include "engine/support/EngineDialect.h"
#include "engine/support/modErrorHandler.h"
#include "platform/Paths.h"

namespace fendrake::fuzz {

namespace fs = std::filesystem;
using platform::T;

// The size is tested before the first byte is read. A first byte of 7 gives dialect 1 + 7 % 4 = 4.
// Bytes is a view into the caller's data and must not outlive it.
FuzzInput::FuzzInput(const uint8_t* data, size_t size) {
  if (size == 0) return;
  Dialect = 1 + data[0] % 4;
  Bytes = std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1);
}

namespace {

// Errors land in ec and are ignored, so a folder that cannot be emptied does not throw.
void EmptyFolder(const fs::path& folder) {
  std::error_code ec;
  fs::remove_all(folder, ec);
  fs::create_directories(folder, ec);
}

fs::path ProcessFolder() { return fs::path(CARTALUNE_FUZZ_WORK_DIR) / std::to_string(::getpid()); }

// A process that ends normally leaves nothing behind; one that crashed
// leaves its log for the finding.
void RemoveProcessFolder() {
  // Asks ProcessFolder, not WorkFolder: the static path there is destroyed before this exit
  // handler runs, because the handler was registered while that path was still being initialised.
  std::error_code ec;
  fs::remove_all(ProcessFolder(), ec);
}

}  // namespace

fs::path WorkFolder() {
  static const fs::path folder = [] {
    std::atexit(RemoveProcessFolder);
    return ProcessFolder();
  }();
  return folder;
}
fs::path SourceFolder() { return WorkFolder() / "source"; }
fs::path OutputFolder() { return WorkFolder() / "output"; }

void BeginInput(int32_t dialect) {
  EngineContext::ResetForTests();
  ResetXMLContext();
  // A new "process" for the log: its first line prunes a log grown too big.
  EngineLog().Reset();
  EngineLog().SetFolder(WorkFolder() / "log");
  SetExeName(T("Cartalune"));
  SetEngineFolderForTests(platform::FromUtf8(CARTALUNE_PROGRAM_DIR));
  SetEngineDialect(dialect);
}

void AllParseSwitchesOn(GeneratorSettings& settings) {
  settings.ParseProcs = true;
  settings.ParseViews = true;
  settings.ParseTriggers = true;
  settings.ParseIndicies = true;
  settings.ParseTables = true;
  settings.ParseFunctions = true;
  settings.ParseUDTs = true;
  settings.ParseRoles = true;
  settings.ParseGeneric = true;
  settings.ParseRDL = true;
  settings.ParseRaiseErrors = true;
  settings.UseExtendedProperties = true;
  settings.IncludeSource = true;
  settings.SilentMode = true;
}

std::unique_ptr<RunContext> NewRunContext() {
  auto run = std::make_unique<RunContext>(EngineContext::Acquire());
  AllParseSwitchesOn(run->Settings);
  run->FileName = T("fuzz.sql");
  run->InputFileName = T("fuzz.sql");
  run->State.ResetForBatch(false);
  return run;
}

// Empties the source folder, so WriteSourceFile must come after this call or its file is lost; the
// call also creates the folder that the file needs.
std::unique_ptr<HTMLGenerator> NewGenerator(int32_t dialect) {
  EmptyFolder(SourceFolder());
  EmptyFolder(OutputFolder());
  auto generator = std::make_unique<HTMLGenerator>();
  generator->InitOK();
  generator->SetDialect(dialect);
  generator->SetColorize(true);
  GeneratorSettings& settings = generator->Settings();
  AllParseSwitchesOn(settings);
  settings.HTMLOutput = true;
  settings.SourcePath = platform::PathText(SourceFolder());
  settings.DestinationPath = platform::PathText(OutputFolder());
  return generator;
}

fs::path WriteSourceFile(std::string_view name, std::string_view bytes) {
  const fs::path path = SourceFolder() / name;
  // The temporary stream closes at the end of this statement, so the bytes are written out before
  // the path is returned. Binary mode keeps line ends as they are.
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path;
}

platform::Text PreparedSource(std::string_view bytes) {
  return T(" \r\n") + platform::ReplaceAll(platform::DecodeBytes(bytes), U"\t", U" ");
}

}  // namespace fendrake::fuzz
