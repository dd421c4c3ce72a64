#include "engine/run/ProjectRunSteps.h"

#include "engine/run/help/HelpCompiler.h"
#include "engine/run/help/HelpContents.h"
#include "engine/run/help/HelpIndex.h"
#include "engine/run/help/HelpProject.h"
#include "engine/run/pages/OutputPreparation.h"
#include "engine/run/RunContext.h"
#include "engine/run/config/ProcessIni.h"
#include "engine/support/modErrorHandler.h"
#include "platform/HostHook.h"

namespace fendrake {
namespace {

using platform::T;

void StepNotBuilt(const char* step) {
  WriteLog(T("The step ") + T(step) + T(" is not part of this build; it was left out."), 0);
}

}  // namespace

void RunConfigurationStep(HTMLGenerator& generator) { ProcessIni(generator); }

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
