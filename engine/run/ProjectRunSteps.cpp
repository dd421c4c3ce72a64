#include "engine/run/ProjectRunSteps.h"

#include "engine/run/HelpCompiler.h"
#include "engine/run/HelpContents.h"
#include "engine/run/HelpIndex.h"
#include "engine/run/HelpProject.h"
#include "engine/run/OutputPreparation.h"
#include "engine/run/RunContext.h"
#include "engine/support/modErrorHandler.h"
#include "platform/HostHook.h"

// The configuration step comes with the project-configuration files; until
// they are built, a run goes on with the built-in captions and layout.
#if __has_include("engine/run/ProcessIni.h")
#include "engine/run/ProcessIni.h"
#define FENDRAKE_HAS_PROCESS_INI 1
#else
#define FENDRAKE_HAS_PROCESS_INI 0
#endif

namespace fendrake {
namespace {

using platform::T;

void StepNotBuilt(const char* step) {
  WriteLog(T("The step ") + T(step) + T(" is not part of this build; it was left out."), 0);
}

}  // namespace

#if FENDRAKE_HAS_PROCESS_INI
void RunConfigurationStep(HTMLGenerator& generator) { ProcessIni(generator); }
#else
void RunConfigurationStep(HTMLGenerator&) { StepNotBuilt("ProcessIni"); }
#endif

void RunOnlineStep(HTMLGenerator& generator) {
  if (generator.Settings().OnlineMode && !generator.Settings().DBName.empty()) StepNotBuilt("ProcessOnline");
}

void RunOutputSteps(HTMLGenerator& generator, const ProjectSettings& settings) {
  WriteLog(T("Beginning output compilation."), 0);
  platform::LetHostRun();
  WriteOutput(generator);
  platform::LetHostRun();
  for (auto* step : {WriteHHC, WriteHHK, WriteHHP}) {
    step(generator);
    platform::LetHostRun();
  }
  WriteDefault(generator);
  WriteAppliesTo(generator);
  platform::LetHostRun();
  if (settings.CHM) CompileOutput(generator);
  if (settings.XML) StepNotBuilt("CompileXMLOutput");
  if (settings.PDFOutput) StepNotBuilt("CompilePDFOutput");
  platform::LetHostRun();
  if (settings.Cleanup) StepNotBuilt("CleanupFiles");
  WriteLog(T("Processing completed."), 0);
  StepNotBuilt("DisplayOutput");
}

}  // namespace fendrake
