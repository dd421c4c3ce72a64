#pragma once
// What a documentation run asks of the engine, one call per engine
// operation, so the run's order can be checked against a fake. The real
// engine (a Parser and its generator) comes from the engine factory port;
// every call but creation runs on the run's worker thread.
#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

#include "desktop/form/Ports.h"
#include "fendrake/HTMLGeneratorEvents.h"

namespace desktop::wizard {

using platform::Text;

// One generator setting in the order the run sets them.
struct RunSetting {
  Text name;
  std::variant<bool, int32_t, Text> value;
};

// The generator's steps that take no value or the file names of the output.
enum class RunStep {
  ProcessIni,
  ProcessOnline,
  WriteOutput,
  WriteHHC,
  WriteHHK,
  WriteHHP,
  WriteDefault,
  WriteAppliesTo,
  CompileOutput,
  CompileXMLOutput,  // a: the XML file
  CompilePDFOutput,  // a: the XML file, b: the PDF file
  CleanupFiles,
  DisplayOutput,
};

class RunEngine {
 public:
  virtual ~RunEngine() = default;
  // Parser.HTML: the generator, its events going to sink.
  virtual void Start(const Text& strCHM, const Text& strXML,
                     std::shared_ptr<fendrake::HTMLGeneratorEvents> sink) = 0;
  virtual bool InitOK() = 0;
  virtual void Set(const RunSetting& setting) = 0;
  virtual void Step(RunStep step, const Text& a = {}, const Text& b = {}) = 0;
  // FileName (relative to SourcePath) or InputFileName (a full path).
  virtual void SetFile(const Text& value, bool fullPath) = 0;
  // False when the file could not be read.
  virtual bool ProcessFile() = 0;
  // The generator's own loops stop at their next check.
  virtual void RequestAbort() = 0;
  // From the window's thread, at any time: a program the engine waits for
  // (the help compiler, the PDF writer) is ended now, as an interrupt ends
  // it, and no other is started, until the stop is taken back. The step it
  // ended fails; the previous outputs stay.
  virtual void Interrupt() = 0;
  virtual void TakeBackInterrupt() = 0;
  // Why the finished run is a failure; empty when it is not.
  virtual Text RunProblems(int32_t filesRead, int32_t fileCount) = 0;
  // The generator's ProjectFiles as an attribute string.
  virtual Text ProjectFiles() = 0;
  // The folder the run writes into, once the project's configuration is
  // read: the project's XML file may have moved it from the one set.
  virtual Text DestinationPath() = 0;
};

// The engine behind the factory port; nullptr when no Parser can be made.
std::unique_ptr<RunEngine> MakeGeneratorEngine(form::EngineFactoryPort& factory);

}  // namespace desktop::wizard
