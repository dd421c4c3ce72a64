#include "fendrake/HTMLGenerator.h"

#include "engine/model/DocumentedObject.h"
#include "engine/run/online/ProcessOnline.h"
#include "engine/run/config/InstallationLoader.h"
#include "engine/run/pages/OutputPreparation.h"
#include "engine/run/config/ProcessIni.h"
#include "engine/run/output/OutputFolderLock.h"
#include "engine/run/config/ProcessXMLIni.h"
#include "engine/run/config/ProjectFile.h"
#include "engine/run/ProjectRun.h"
#include "engine/run/ProjectRunSteps.h"
#include "engine/run/RunContext.h"
#include "engine/run/help/HelpContents.h"
#include "engine/run/help/HelpIndex.h"
#include "engine/run/help/HelpProject.h"
#include "engine/run/help/OutputCleanup.h"
#include "engine/run/help/OutputDisplay.h"
#include "engine/run/help/XMLOutput.h"
#include "engine/run/source/SourceFileProcessing.h"
#include "engine/run/config/StandardLayout.h"
#include "engine/support/EngineDialect.h"
#include "engine/support/modErrorHandler.h"
#include "platform/Paths.h"

namespace fendrake {
namespace {

using platform::T;

// File names can be long paths; the list keeps them whole.
AttributesPtr NewFileList() {
  auto list = std::make_shared<Attributes>();
  list->SetTrimString(false);
  return list;
}

}  // namespace

HTMLGenerator::HTMLGenerator() : run_(std::make_unique<RunContext>(EngineContext::Acquire())) {
  run_->Engine->OnGeneratorCreated();
}

HTMLGenerator::~HTMLGenerator() = default;

GeneratorSettings& HTMLGenerator::Settings() { return run_->Settings; }
const GeneratorSettings& HTMLGenerator::Settings() const { return run_->Settings; }

void HTMLGenerator::Connect(std::shared_ptr<HTMLGeneratorEvents> sink) {
  run_->Connect(std::move(sink));
}

void HTMLGenerator::SetDialect(int32_t dialect) {
  SetEngineDialect(dialect);
  WriteLog(T("SQL Dialect set to ") + platform::ToText(dialect), 0);
  const Text folder = ColourFolderOf(dialect);
  if (!folder.empty()) LoadColourTables(*run_, folder, true);
}

int32_t HTMLGenerator::Dialect() const { return EngineDialect(); }

void HTMLGenerator::SetCaseSensitive(bool value) {
  run_->CaseSensitive = value;
  RunModel& model = run_->Model;
  model.Current.SetCaseSensitive(value);
  model.Reference.SetCaseSensitive(value);
  model.SystemMessages->SetCaseSensitive(value);
  model.ReferenceMessages->SetCaseSensitive(value);
  EnsureCreated(model.ObjectIndex)->SetCaseSensitive(value);
  EnsureCreated(model.StandardGroupData)->SetCaseSensitive(value);
  EnsureCreated(model.CustomGroupData)->SetCaseSensitive(value);
  EnsureCreated(run_->ExamplePages)->SetCaseSensitive(value);
}

bool HTMLGenerator::CaseSensitive() const { return run_->CaseSensitive; }

void HTMLGenerator::SetFileName(const Text& name) {
  run_->InputFileName = JoinPath(run_->Settings.SourcePath, name);
  run_->FileName = name;
  ProjectFiles()->Add(name, name);
}

const Text& HTMLGenerator::FileName() const { return run_->FileName; }

void HTMLGenerator::SetInputFileName(const Text& path) {
  run_->InputFileName = path;
  run_->FileName = platform::LastPathPart(path);
}

const Text& HTMLGenerator::InputFileName() const { return run_->InputFileName; }

void HTMLGenerator::SetProjectFile(const Text& name) {
  run_->ProjectFile = name.empty() ? T("Project.chm") : name;
}

const Text& HTMLGenerator::ProjectFile() const { return run_->ProjectFile; }

void HTMLGenerator::SetSpaceCount(int32_t count) {
  if (count > 0) run_->SpaceCount = count;
}

int32_t HTMLGenerator::SpaceCount() const { return run_->SpaceCount; }

void HTMLGenerator::SetSystemRoot(const Text& path) {
  run_->SystemRoot = path;
  run_->Engine->InstallationFolder = path;
}

const Text& HTMLGenerator::SystemRoot() const { return run_->SystemRoot; }

void HTMLGenerator::SetColorize(bool value) { run_->Engine->Colorize = value; }
bool HTMLGenerator::Colorize() const { return run_->Engine->Colorize; }

bool HTMLGenerator::InitOK() {
  if (run_->SystemRoot.empty()) LoadTemplates(*run_);
  return run_->InitOK;
}

AttributesPtr HTMLGenerator::ProjectFiles() {
  if (!run_->ProjectFiles) run_->ProjectFiles = NewFileList();
  return run_->ProjectFiles;
}

void HTMLGenerator::GetSectionTitle(Text& title, const Text& key) const {
  fendrake::GetSectionTitle(run_->Model, title, key);
}

bool HTMLGenerator::ProcessFile() { return fendrake::ProcessFile(*run_); }

bool HTMLGenerator::ProcessFiles(const Attributes& objFiles) {
  fendrake::ProcessFiles(*run_, objFiles);
  return false;
}
void HTMLGenerator::ProcessIni() {
  fendrake::ProcessIni(*this);
  // The XML project file may move DestinationPath: a run that holds its
  // output folder holds the one it will write.
  if (run_->OutputLock) fendrake::LockOutputFolder(*run_);
}

void HTMLGenerator::ProcessXMLIni(const Text& configFile) { fendrake::ProcessXMLIni(*this, configFile); }

void HTMLGenerator::ProcessOnline() { fendrake::ProcessOnline(*run_); }

void HTMLGenerator::LockOutputFolder() { fendrake::LockOutputFolder(*run_); }

void HTMLGenerator::WriteOutput() {
  fendrake::LockOutputFolder(*run_);
  fendrake::WriteOutput(*this);
}

void HTMLGenerator::WriteHHC() { fendrake::WriteHHC(*this); }
void HTMLGenerator::WriteHHK() { fendrake::WriteHHK(*this); }
void HTMLGenerator::WriteHHP() { fendrake::WriteHHP(*this); }
void HTMLGenerator::WriteDefault() { fendrake::WriteDefault(*this); }
void HTMLGenerator::WriteAppliesTo() { fendrake::WriteAppliesTo(*this); }
void HTMLGenerator::CompileOutput() { RunCompileStep(*this); }
void HTMLGenerator::CompileXMLOutput(const Text& outputFile) { fendrake::CompileXMLOutput(*this, outputFile); }
void HTMLGenerator::CompilePDFOutput(const Text& xmlFile, const Text& pdfFile) {
  RunPDFStep(*this, xmlFile, pdfFile);
}
void HTMLGenerator::CleanupFiles() { fendrake::CleanupFiles(*this); }
void HTMLGenerator::DisplayOutput() { fendrake::DisplayOutput(*this); }

Text HTMLGenerator::RunProblems(int32_t filesRead, int32_t fileCount) {
  return fendrake::RunProblems(*run_, filesRead, fileCount);
}

RunContext& HTMLGenerator::Context() { return *run_; }

}  // namespace fendrake
