#include "console/ConsoleRunner.h"

#include <cstdio>
#include <new>

#include "console/ConsoleSwitches.h"
#include "fendrake/EngineHost.h"
#include "fendrake/Parser.h"
#include "platform/EngineError.h"
#include "platform/Logger.h"
#include "platform/NameBytes.h"
#include "platform/OutOfMemory.h"
#include "platform/RegularFile.h"

namespace console {
namespace {

using platform::FromNameBytes;
using platform::ToUtf8;

constexpr size_t kLogChunk = 1024;

struct RunPaths {
  std::string Project;
  std::string Output;
  std::string Log;
};

// A path as the user is shown it: each byte of a name that is no UTF-8 as
// U+FFFD, as the log shows it.
std::string Shown(const std::string& path) { return ToUtf8(FromNameBytes(path)); }

std::string Hex(int32_t number) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%x", static_cast<uint32_t>(number));
  return buffer;
}

// Creates the log file if need be; the engine empties it once the run holds
// its output folder, and then writes every line there too. A log that is
// no regular file (a FIFO that would hold the run until someone reads it,
// a device, a folder) is refused, and the reason said.
bool SetLogFile(fendrake::Parser& parser, const std::string& log, std::ostream& out) {
  try {
    const std::string problem = platform::LogFileProblem(log);
    if (!problem.empty()) {
      out << "\n\rUnable to set the log file to " << Shown(log) << ".  No log file will be used.\n\r" << problem
          << ".\n\r";
      return false;
    }
    parser.SetLogFile(FromNameBytes(log));
    return true;
  } catch (const std::exception&) {
    out << "\n\rError setting log file location.  No log file will be used\n\r";
    return false;
  }
}

// A project whose source folder was not there read another folder: the
// user hears which, unless the error has said it already.
void TellMissingSource(const fendrake::Parser& parser, const platform::Text& error, std::ostream& out) {
  const platform::Text& notice = parser.MissingSourceNotice();
  if (notice.empty() || error.find(notice) != platform::Text::npos) return;
  out << "\n\r" << ToUtf8(notice) << "\n\r";
}

int RunProject(fendrake::Parser& parser, const RunPaths& paths, std::ostream& out) {
  try {
    parser.ProcessProject();
    TellMissingSource(parser, {}, out);
  } catch (const platform::EngineError& error) {
    TellMissingSource(parser, error.Description(), out);
    out << "\n\rError processing project [" << Shown(paths.Project) << "]: " << ToUtf8(error.Description())
        << "\n\rError code: 0x" << Hex(error.Number()) << "\n\r";
    return kExitProjectFailed;
  } catch (const std::bad_alloc&) {
    out << "\n\r" << platform::kOutOfMemoryMessage << "\n\r";
    return kExitInternal;
  } catch (const std::exception&) {
    TellMissingSource(parser, {}, out);
    out << "\n\rAn internal exception occured while processing line 4\n\r";
    return kExitInternal;
  }
  return kExitOk;
}

int ProcessWithEngine(fendrake::Parser& parser, const ConsoleSwitches& switches, const RunPaths& paths,
                      bool& logSet, std::ostream& out) {
  parser.SetDisplayHelpFile(switches.Display);
  parser.SetOutputPath(FromNameBytes(paths.Output));
  parser.SetProjectFile(FromNameBytes(paths.Project));
  if (switches.Level) parser.SetLoggingLevel(*switches.Level);
  if (switches.Log) logSet = SetLogFile(parser, paths.Log, out);
  const int code = RunProject(parser, paths, out);
  if (logSet && parser.LogFileLeftAsItWas()) {
    // It may be the log of the run that holds the folder: not this run's.
    logSet = false;
    out << "\n\rThe log file " << Shown(paths.Log)
        << " was left as it was: another Cartalune run holds the output folder.\n\r";
  }
  return code;
}

// Read as a regular file only: the log's name may have been given to a
// FIFO while the run went on.
void CopyLog(const std::string& log, std::ostream& out) {
  platform::RegularFile in(log);
  if (!in.IsOpen()) {
    out << "\n\rUnable to open the log file " << Shown(log) << ".\n\r";
    return;
  }
  out << "\n\rProcessing output: \n\r";
  char chunk[kLogChunk];
  for (long n = in.Read(chunk, sizeof chunk); n > 0; n = in.Read(chunk, sizeof chunk)) out.write(chunk, n);
}

}  // namespace

void PrintUsage(std::ostream& out) {
  out << "USAGE:\n\r\n\r\tCartalConsole.exe /F[:]ProjectName [/D[:]1/0] [/O[:]OutputPath]\t\t\t\t\t[/L[:]LogPath] "
         "[/P] [/E[:]ErrorLevel\n\r"
      << "\n\r"
      << "/F\tA fully specified location to the project file to run.\n\r"
      << "/D\tSet the value to 1 to launch the output documentation, default is 0.\n\r"
      << "/O\tA fully specified location to the output file for the project.\n\r"
      << "/L\tA fully specified location for the log file.\n\r"
      << "/P\tIndicates that the log file is automatically pipe to stdout.\n\r"
      << "/E\tA decimal value corresponding to error level to output.\n\r\tSee manual for details.\n\r"
      << "\n\r"
      << "Success is indicated via ErrorLevel return values (see manual)\n\r"
      << "\n\r"
      << "\n\r";
}

int RunConsole(const std::vector<std::string>& args, std::ostream& out, const platform::ProgIdFactory& factory) {
  if (WantsUsage(args)) {
    PrintUsage(out);
    return kExitOk;
  }
  const ConsoleSwitches switches = ReadSwitches(args);
  const std::vector<std::string> faults = CommandLineFaults(switches);
  if (!faults.empty()) {
    for (const std::string& fault : faults) out << "\n\r" << fault;
    out << "\n\r\n\r";
    PrintUsage(out);
    return kExitWrongCommandLine;
  }
  const RunPaths paths{AbsolutePath(switches.Project.value_or("")), AbsolutePath(switches.Output.value_or("")),
                       AbsolutePath(switches.Log.value_or(""))};
  bool logSet = false;
  int code = kExitOk;
  try {
    auto parser = factory.Create<fendrake::Parser>(fendrake::kParserProgId);
    if (!parser) {
      out << "\n\rCartalune processing engine was not registered.  \n\rThis indicates an error during installation.  "
             "\n\rPlease re-install Cartalune and any plug-ins.\n\r";
      return kExitNoEngine;
    }
    code = ProcessWithEngine(*parser, switches, paths, logSet, out);
  } catch (const platform::EngineError& error) {
    out << "\n\rInternal Error: " << ToUtf8(error.Description()) << "\n\r";
    code = kExitInternal;
  } catch (const std::bad_alloc&) {
    out << "\n\r" << platform::kOutOfMemoryMessage << "\n\r";
    code = kExitInternal;
  } catch (const std::exception&) {
    out << "\n\rAn internal exception occured while processing line 3\n\r";
    code = kExitInternal;
  }
  if (logSet) {
    out << "\n\rProcessing log written to: " << Shown(paths.Log) << ".\n\r";
    if (switches.Pipe) CopyLog(paths.Log, out);
  }
  if (fendrake::EngineStopRequested()) {
    out << "\n\rThe run was interrupted; the previous outputs were kept.\n\r";
    return kExitInterrupted;
  }
  return code;
}

}  // namespace console
