/*
 * Runs the external help compiler on a staged copy of the help project and puts the result in
 * place once it has passed the checks. CompileOutput decides whether there is anything to compile,
 * and logs and raises failures again with its own prefix. Compile does the work in a fixed order:
 * request, run, log, check, publish. The two share a step number, passed by reference, so that the
 * error log can tell how far the work got.
 */
#include "engine/run/help/HelpCompiler.h"

#include "engine/run/help/BuildScript.h"
#include "engine/run/help/HelpFileList.h"
#include "engine/run/help/HelpProject.h"
#include "engine/run/help/SearchIndexOrder.h"
#include "engine/run/help/StagedHelpProject.h"
#include "engine/run/output/OutputFiles.h"
#include "engine/run/output/PageFile.h"
#include "engine/run/output/PageNames.h"
#include "engine/run/RunContext.h"
#include "engine/run/config/ProjectFile.h"
#include "engine/run/config/TimeLimit.h"
#include "engine/support/modErrorHandler.h"
#include "platform/Paths.h"

namespace fendrake {

namespace {

using platform::T;

constexpr char kCompilerProgram[] = "chmcmd";
// Beside the compiler: reads files out of a compiled help file.
constexpr char kListerProgram[] = "chmls";
constexpr char32_t kCompilerLog[] = U"hhc.log";
// The shell's exit status of a program ended by a signal: 128 and the signal.
constexpr int kKilledBySignal = 129;

// Tells the log and the host but raises nothing, so a missing compiler does not end the caller's
// run.
void ReportMissingCompiler(RunContext& run) {
  WriteLog(T("The help compiler was not found; the help file was not compiled."), 0);
  run.ShowMessage(
      T("The Microsoft HTMLHelp Workshop compiler is not installed on this system.  Cartalune was unable to "
        "compile the generated help into an HTML Help file.  Please see the troubleshooting section of the "
        "manual for details on how to obtain the compiler from Microsoft."),
      kMsgCritical, T("Compilation Error - Missing Microsoft HTMLHelp Workshop Compiler"));
}

// The project's name as the compiler's argument: "./" in front, so that a
// name beginning with "-" is never read as an option.
Text ProjectArgument(const Text& projectName) { return T("./") + projectName; }

void Compile(HTMLGenerator& generator, int& step) {
  RunContext& run = generator.Context();
  const Text folder = run.Settings.DestinationPath;
  const Text projectFile = platform::TrimBlanks(run.ProjectFile);
  step = 1;
  const Text helpFile = PagePath(generator, projectFile);
  BuildRequest request;
  request.Program = JoinPath(run.Engine->HelpCompilerFolder, T(kCompilerProgram));
  request.LogFile = PagePath(generator, kCompilerLog);
  request.Folder = folder;
  request.What = T("help compiler");
  request.TimeLimit = TimeLimitSeconds(run.Settings.TimeLimit);
  // With every file listed, the compiler is told not to follow the pages'
  // links for more.
  if (CompleteHelpFileList(HelpProjectPath(generator), run.HelpFiles.Items())) {
    request.Values.push_back(T("--no-html-scan"));
  }
  const StagedHelpProject staged(HelpProjectPath(generator), SafePageName(projectFile));
  request.Values.push_back(ProjectArgument(staged.ProjectName()));
  step = 2;
  const int code = RunBuildScript(request);
  // A non-zero status alone is no failure: with status 1 and a non-empty help file the work goes
  // on to publishing, while 139 (128 and signal 11) is refused below even if a file is there.
  if (code != 0) WriteLog(T("Compilation returned error code: ") + platform::ToText(code), 0);
  step = 3;
  // The log is recorded and copied before the result is judged, so that the compiler's own
  // messages reach the engine log for a failed compile too.
  RecordCleanupFile(generator, request.LogFile);
  CopyBuildLog(request.LogFile);
  step = 4;
  // A function rather than a stored answer, because the file is looked at again after the search
  // index step has worked on it.
  const auto compiled = [&staged] { return NonEmptyFile(platform::PathText(staged.CompiledFile())); };
  // A compiler ended by a signal (a crash) left at most part of a file.
  if (code < kKilledBySignal && compiled()) {
    // This step is given the full time limit again, not what the compiler left of it.
    OrderSearchIndex(staged.CompiledFile(), platform::MapPath(JoinPath(run.Engine->HelpCompilerFolder, T(kListerProgram))),
                     std::chrono::seconds(request.TimeLimit));
  }
  if (code >= kKilledBySignal || !compiled()) {
    throw EngineError(platform::kErrFileNotFound, T("Fendrake"),
                      T("The help compiler left no help file [") + helpFile + T("]."));
  }
  staged.Publish(helpFile);
  if (run.Settings.AnyUser) OpenToAllUsers(helpFile);
  // Set last, so an error while publishing or opening the file to all users leaves it false.
  run.HelpCompiled = true;
}

}  // namespace

void CompileOutput(HTMLGenerator& generator) {
  RunContext& run = generator.Context();
  if (!run.Settings.CHMOutput) return;
  // Cleared before the folder check, so that neither the early return nor a failure keeps a true
  // from before.
  run.HelpCompiled = false;
  if (run.Engine->HelpCompilerFolder.empty()) {
    ReportMissingCompiler(run);
    return;
  }
  WriteLog(T("Compiling CHM output ..."), 0);
  // Stays 0 until Compile sets it; a logged 2, for example, means that running the compiler itself
  // raised the error.
  int step = 0;
  try {
    Compile(generator, step);
  } catch (...) {
    const CaughtFailure failure = CurrentFailure();
    WriteLog(T("Compile output error [HTMLGenerator::CompileOutput::") + failure.Description + T(" ") +
                 platform::ToText(step) + T(" :: ") + platform::ToText(failure.Number) + T("] processing: ") +
                 run.Engine->HelpCompilerFolder,
             0);
    throw EngineError(failure.Number, failure.Source,
                      PrefixedDescription("HTMLGenerator", "CompileOutput", ErrorForm::Plain, failure.Description));
  }
}

}  // namespace fendrake
