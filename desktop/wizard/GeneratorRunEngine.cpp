// The real engine of a documentation run: the Parser from the factory port
// and the generator it hands out.
#include <utility>

#include "desktop/wizard/RunEngine.h"
#include "fendrake/EngineHost.h"
#include "fendrake/Parser.h"

namespace desktop::wizard {
namespace {

using fendrake::GeneratorSettings;
using fendrake::HTMLGenerator;

// Settings stored as given, by name.
const std::pair<const char32_t*, bool GeneratorSettings::*> kFlags[] = {
    {U"ForceOverride", &GeneratorSettings::ForceOverride},
    {U"ShowSourceFilename", &GeneratorSettings::ShowSourceFilename},
    {U"DefaultNull", &GeneratorSettings::DefaultNull},
    {U"AnyUser", &GeneratorSettings::AnyUser},
    {U"IncludeSource", &GeneratorSettings::IncludeSource},
    {U"LaunchHelp", &GeneratorSettings::LaunchHelp},
    {U"LaunchPDF", &GeneratorSettings::LaunchPDF},
    {U"ParseIndicies", &GeneratorSettings::ParseIndicies},
    {U"ParseProcs", &GeneratorSettings::ParseProcs},
    {U"ParseTables", &GeneratorSettings::ParseTables},
    {U"ParseTriggers", &GeneratorSettings::ParseTriggers},
    {U"ParseViews", &GeneratorSettings::ParseViews},
    {U"ParseFunctions", &GeneratorSettings::ParseFunctions},
    {U"ParseUDTs", &GeneratorSettings::ParseUDTs},
    {U"ParseRaiseErrors", &GeneratorSettings::ParseRaiseErrors},
    {U"ParseRoles", &GeneratorSettings::ParseRoles},
    {U"ParseGeneric", &GeneratorSettings::ParseGeneric},
    {U"ParseRDL", &GeneratorSettings::ParseRDL},
    {U"IgnoreDropFunctions", &GeneratorSettings::IgnoreDropFunctions},
    {U"IgnoreDropIndicies", &GeneratorSettings::IgnoreDropIndicies},
    {U"IgnoreDropProcs", &GeneratorSettings::IgnoreDropProcs},
    {U"IgnoreDropTables", &GeneratorSettings::IgnoreDropTables},
    {U"IgnoreDropTriggers", &GeneratorSettings::IgnoreDropTriggers},
    {U"IgnoreDropViews", &GeneratorSettings::IgnoreDropViews},
    {U"IncludeTemps", &GeneratorSettings::IncludeTemps},
    {U"UseExtendedProperties", &GeneratorSettings::UseExtendedProperties},
    {U"ClassicOutput", &GeneratorSettings::ClassicOutput},
    {U"IncludeEMSource", &GeneratorSettings::IncludeEMSource},
    {U"HideEncryptedSource", &GeneratorSettings::HideEncryptedSource},
    {U"SuppressTempDataModifications", &GeneratorSettings::SuppressTempDataModifications},
    {U"IncludeTempObjectsInToC", &GeneratorSettings::IncludeTempObjectsInToC},
    {U"ProcessDynamicSQL", &GeneratorSettings::ProcessDynamicSQL},
    {U"IncludeDynamicSQLCreate", &GeneratorSettings::IncludeDynamicSQLCreate},
    {U"IncludeDynamicSQLInOutput", &GeneratorSettings::IncludeDynamicSQLInOutput},
    {U"HTMLOutput", &GeneratorSettings::HTMLOutput},
    {U"CHMOutput", &GeneratorSettings::CHMOutput},
    {U"PDFOutput", &GeneratorSettings::PDFOutput},
};

const std::pair<const char32_t*, platform::Text GeneratorSettings::*> kTexts[] = {
    {U"DestinationPath", &GeneratorSettings::DestinationPath},
    {U"SourcePath", &GeneratorSettings::SourcePath},
    {U"ProjectName", &GeneratorSettings::ProjectName},
    {U"PageSize", &GeneratorSettings::PageSize},
};

template <class T>
T ValueAs(const RunSetting& setting) {
  const T* value = std::get_if<T>(&setting.value);
  return value ? *value : T{};
}

// A folder without the installation files ends the run before anything is
// read, with the console's words.
void SetSystemRoot(HTMLGenerator& g, const Text& folder) {
  fendrake::CheckInstallation(folder);
  g.SetSystemRoot(folder);
}

// The settings with a setter of their own (they reach engine-wide state).
bool SetSpecial(HTMLGenerator& g, const RunSetting& s) {
  if (s.name == U"ProjectFile") g.SetProjectFile(ValueAs<Text>(s));
  else if (s.name == U"CaseSensitive") g.SetCaseSensitive(ValueAs<bool>(s));
  else if (s.name == U"Colorize") g.SetColorize(ValueAs<bool>(s));
  else if (s.name == U"SpaceCount") g.SetSpaceCount(ValueAs<int32_t>(s));
  else if (s.name == U"SystemRoot") SetSystemRoot(g, ValueAs<Text>(s));
  else if (s.name == U"Dialect") g.SetDialect(ValueAs<int32_t>(s));
  else return false;
  return true;
}

class GeneratorRunEngine : public RunEngine {
 public:
  // A stop asked of an earlier run is not this run's.
  explicit GeneratorRunEngine(std::shared_ptr<fendrake::Parser> parser) : parser_(std::move(parser)) {
    fendrake::ClearEngineStopRequest();
  }
  // Nor of what the program does after the run (saving the project).
  ~GeneratorRunEngine() override { fendrake::ClearEngineStopRequest(); }

  void Start(const Text& strCHM, const Text& strXML, std::shared_ptr<fendrake::HTMLGeneratorEvents> sink) override {
    g_ = parser_->HTML(strCHM, strXML);
    g_->Connect(std::move(sink));
  }
  bool InitOK() override { return g_->InitOK(); }
  void Set(const RunSetting& setting) override {
    if (SetSpecial(*g_, setting)) return;
    for (const auto& [name, field] : kFlags) {
      if (setting.name == name) g_->Settings().*field = ValueAs<bool>(setting);
    }
    for (const auto& [name, field] : kTexts) {
      if (setting.name == name) g_->Settings().*field = ValueAs<Text>(setting);
    }
  }
  void Step(RunStep step, const Text& a, const Text& b) override;
  void SetFile(const Text& value, bool fullPath) override {
    if (fullPath) {
      g_->SetInputFileName(value);
    } else {
      g_->SetFileName(value);
    }
  }
  bool ProcessFile() override { return g_->ProcessFile(); }
  void RequestAbort() override { g_->Settings().RequestAbort = true; }
  void Interrupt() override { fendrake::RequestEngineStop(); }
  void TakeBackInterrupt() override { fendrake::ClearEngineStopRequest(); }
  Text RunProblems(int32_t filesRead, int32_t fileCount) override { return g_->RunProblems(filesRead, fileCount); }
  Text ProjectFiles() override { return g_->ProjectFiles()->AttributeString(); }
  Text DestinationPath() override { return g_->Settings().DestinationPath; }

 private:
  std::shared_ptr<fendrake::Parser> parser_;
  std::shared_ptr<HTMLGenerator> g_;
};

void GeneratorRunEngine::Step(RunStep step, const Text& a, const Text& b) {
  switch (step) {
    case RunStep::ProcessIni:
      // The first step after the settings: a folder another run holds
      // stops this one before any file is read.
      g_->LockOutputFolder();
      g_->ProcessIni();
      break;
    case RunStep::ProcessOnline: g_->ProcessOnline(); break;
    case RunStep::WriteOutput: g_->WriteOutput(); break;
    case RunStep::WriteHHC: g_->WriteHHC(); break;
    case RunStep::WriteHHK: g_->WriteHHK(); break;
    case RunStep::WriteHHP: g_->WriteHHP(); break;
    case RunStep::WriteDefault: g_->WriteDefault(); break;
    case RunStep::WriteAppliesTo: g_->WriteAppliesTo(); break;
    case RunStep::CompileOutput: g_->CompileOutput(); break;
    case RunStep::CompileXMLOutput: g_->CompileXMLOutput(a); break;
    case RunStep::CompilePDFOutput: g_->CompilePDFOutput(a, b); break;
    case RunStep::CleanupFiles: g_->CleanupFiles(); break;
    case RunStep::DisplayOutput: g_->DisplayOutput(); break;
  }
}

}  // namespace

std::unique_ptr<RunEngine> MakeGeneratorEngine(form::EngineFactoryPort& factory) {
  std::shared_ptr<fendrake::Parser> parser = factory.CreateParser();
  if (!parser) return nullptr;
  return std::make_unique<GeneratorRunEngine>(std::move(parser));
}

}  // namespace desktop::wizard
