#include "engine/run/ProjectRunSteps.h"

#include <algorithm>
#include <cctype>

#include "engine/run/help/HelpCompiler.h"
#include "engine/run/help/HelpContents.h"
#include "engine/run/help/HelpIndex.h"
#include "engine/run/help/HelpProject.h"
#include "engine/run/help/OutputCleanup.h"
#include "engine/run/help/OutputDisplay.h"
#include "engine/run/help/PDFOutput.h"
#include "engine/run/help/XMLOutput.h"
#include "engine/run/pages/OutputPreparation.h"
#include "engine/run/RunContext.h"
#include "engine/support/modErrorHandler.h"
#include "platform/HostHook.h"
#include "platform/StopRequest.h"

namespace fendrake {
namespace {

using platform::T;

// What a raised description says without the procedure names in front
// ("Class::Proc::") and the failing step's number behind ("::7").
Text BareDescription(Text description) {
  for (size_t colons = description.find(U"::"); colons != Text::npos; colons = description.find(U"::")) {
    const bool name = colons > 0 && std::all_of(description.begin(), description.begin() + colons, [](char32_t c) {
      return c == U'_' || (c < 0x80 && std::isalnum(static_cast<int>(c)));
    });
    if (!name) break;
    description.erase(0, colons + 2);
  }
  const size_t tail = description.rfind(U"::");
  if (tail != Text::npos && tail + 2 < description.size() &&
      std::all_of(description.begin() + tail + 2, description.end(),
                  [](char32_t c) { return c >= U'0' && c <= U'9'; })) {
    description.erase(tail);
  }
  return description;
}

// A step that raises has logged its failure: it is recorded with its
// reason, so the run ends as a failure that says why, and the later steps
// still run.
template <class Step>
void RunRecordedStep(HTMLGenerator& generator, const char* name, Step step) {
  try {
    step();
  } catch (const EngineError& error) {
    generator.Context().RecordFailedStep(T(name), BareDescription(error.Description()));
  }
}

}  // namespace

Text XMLOutputName(const Text& projectFile) { return projectFile + T(".xml"); }

void RunConfigurationStep(HTMLGenerator& generator) { generator.ProcessIni(); }

void RunOnlineStep(HTMLGenerator& generator) { generator.ProcessOnline(); }

void RunCompileStep(HTMLGenerator& generator) {
  RunRecordedStep(generator, "CompileOutput", [&] { CompileOutput(generator); });
}

void RunPDFStep(HTMLGenerator& generator, const Text& xmlFile, const Text& pdfFile) {
  RunRecordedStep(generator, "CompilePDFOutput", [&] { CompilePDFOutput(generator, xmlFile, pdfFile); });
}

void RunOutputSteps(HTMLGenerator& generator, const ProjectSettings& settings) {
  WriteLog(T("Beginning output compilation."), 0);
  platform::LetHostRun();
  WriteOutput(generator);
  platform::LetHostRun();
  if (platform::StopRequested()) return;
  for (auto* step : {WriteHHC, WriteHHK, WriteHHP}) {
    step(generator);
    platform::LetHostRun();
  }
  WriteDefault(generator);
  WriteAppliesTo(generator);
  platform::LetHostRun();
  if (settings.CHM) RunCompileStep(generator);
  if (platform::StopRequested()) return;
  const Text projectFile = generator.Context().ProjectFile;
  if (settings.XML) CompileXMLOutput(generator, XMLOutputName(projectFile));
  if (settings.PDFOutput) RunPDFStep(generator, XMLOutputName(projectFile), PDFOutputName(projectFile));
  platform::LetHostRun();
  if (platform::StopRequested()) return;
  if (settings.Cleanup) CleanupFiles(generator);
  WriteLog(T("Processing completed."), 0);
  DisplayOutput(generator);
}

}  // namespace fendrake
