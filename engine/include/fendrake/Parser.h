#pragma once
// The engine's front object. A client that drives a run itself takes the
// Parser's generator through HTML; a client without a user (the console)
// names a project file and calls ProcessProject, which checks the
// installation, loads the project and runs it in a silent generator of its
// own. Failures of ProcessProject are EngineErrors whose description begins
// with CR LF.
#include <cstdint>
#include <memory>

#include "fendrake/HTMLGenerator.h"
#include "platform/ProgIdFactory.h"
#include "platform/Text.h"

namespace fendrake {

struct ParserState;
class EngineContext;

inline constexpr char32_t kParserProgId[] = U"VeltraneFendrake.Parser";

class Parser {
 public:
  // The engine's log file becomes "Cartalune.log".
  Parser();
  ~Parser();
  Parser(const Parser&) = delete;
  Parser& operator=(const Parser&) = delete;

  // The Parser's own generator, made and prepared on the first call; the
  // two texts become the engine-wide help-compiler folder and XML DOM name.
  std::shared_ptr<HTMLGenerator> HTML(const Text& strCHM, const Text& strXML);
  // Runs the project file. Always returns false; failures raise.
  bool ProcessProject();

  void SetDisplayHelpFile(bool value);
  // Output folder, or output file ending in ".chm"; overrides the project's.
  void SetOutputPath(const Text& path);
  void SetProjectFile(const Text& path);
  // The log file is emptied once the run holds its output folder (or the
  // run ends before it gets there), not before.
  void SetLogFile(const Text& path);
  // Whether the last run left the log file as it was, having found its
  // output folder in use by another run.
  bool LogFileLeftAsItWas() const;
  // Empty, or that the last project's stored source folder was not found
  // and which folder was read instead (the log has it too).
  const Text& MissingSourceNotice() const;
  void SetLoggingLevel(int32_t level);
  void SetServerName(const Text& value);
  void SetDBName(const Text& value);
  void SetUserName(const Text& value);
  void SetPassword(const Text& value);
  void SetDisplayPDFFile(bool value);

  // What the Parser holds (the project loaded last included).
  const ParserState& State() const;

 private:
  std::unique_ptr<ParserState> state_;
  std::shared_ptr<EngineContext> engine_;
  std::shared_ptr<HTMLGenerator> generator_;
};

// The installation folder a run reads: the stored SystemRoot, else the
// program's own folder. It ends with a separator whether or not the stored
// folder does, as the readers put file names straight after it.
Text InstallationFolderOf(const Text& storedSystemRoot, const Text& ownFolder);

// Raises the error that ends a run (logged, number 0x80040005, the text
// beginning with CR LF) when a run's installation folder (SystemRoot) holds
// no installation files.
void CheckInstallation(const Text& folder);

// The folder of the help compiler (chmcmd) on the PATH, or empty.
Text FindHelpCompiler();

// Makes "VeltraneFendrake.Parser" known to a host's factory.
void RegisterParser(platform::ProgIdFactory& factory);

}  // namespace fendrake
