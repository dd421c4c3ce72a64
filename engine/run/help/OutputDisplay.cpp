/*
 * Hands the finished help file and PDF to the current launcher, each behind its own settings and a
 * sign that this run made it; a refused launch only adds a log line.
 */
#include "engine/run/help/OutputDisplay.h"

#include "engine/run/RunContext.h"
#include "engine/run/output/PageNames.h"
#include "engine/support/modErrorHandler.h"
#include "platform/Launcher.h"
#include "platform/Paths.h"

namespace fendrake {

using platform::T;

namespace {

void Open(const Text& path) {
  if (!platform::CurrentLauncher().Open(platform::MapPath(path).string())) {
    WriteLog(T("The document [") + path + T("] could not be opened: no desktop opener could be started."), 0);
  }
}

}  // namespace

void DisplayOutput(HTMLGenerator& generator) {
  RunContext& run = generator.Context();
  const GeneratorSettings& s = run.Settings;
  if (s.LaunchHelp && s.CHMOutput && run.HelpCompiled) {
    Open(PagePath(generator, platform::TrimBlanks(run.ProjectFile)));
  }
  // CompilePDFOutput clears WrittenPDF first and sets it after its checks, so a PDF left by an
  // earlier run is not opened.
  if (s.PDFOutput && s.LaunchPDF && !run.WrittenPDF.empty()) Open(run.WrittenPDF);
}

void SetDisplayLauncher(std::shared_ptr<platform::Launcher> launcher) { platform::SetLauncher(std::move(launcher)); }

}  // namespace fendrake
