#pragma once
// The object that carries one documentation run: a client creates it,
// checks InitOK, sets the settings, and calls the run steps in order. It is
// the public face of a run context; engine-wide values (dialect, formatter,
// colour lists, user-defined types) are shared with every other generator
// of the process.
#include <cstdint>
#include <memory>

#include "fendrake/Attributes.h"
#include "fendrake/GeneratorSettings.h"
#include "fendrake/HTMLGeneratorEvents.h"

namespace fendrake {

struct RunContext;

class HTMLGenerator {
 public:
  // Resets the engine-wide dialect to 1 and starts a new shared
  // user-defined-type collection; reads nothing from disk.
  HTMLGenerator();
  ~HTMLGenerator();
  HTMLGenerator(const HTMLGenerator&) = delete;
  HTMLGenerator& operator=(const HTMLGenerator&) = delete;

  // The settings that are stored as given.
  GeneratorSettings& Settings();
  const GeneratorSettings& Settings() const;

  // The host's event sink (none: events are dropped).
  void Connect(std::shared_ptr<HTMLGeneratorEvents> sink);

  // Sets the engine-wide dialect, logs it, and adds the colour tables of
  // the dialect's colour folder (2 FireBird, 3 ASA, 4 SQL2005).
  void SetDialect(int32_t dialect);
  int32_t Dialect() const;

  // Switches every keyed collection of the run; set it before any file.
  void SetCaseSensitive(bool value);
  bool CaseSensitive() const;

  // The next source file relative to SourcePath: InputFileName becomes
  // SourcePath, "\" and the name, and the name joins ProjectFiles.
  void SetFileName(const Text& name);
  const Text& FileName() const;
  // The full path of the next source file; FileName becomes its last part.
  void SetInputFileName(const Text& path);
  const Text& InputFileName() const;

  // The output file name; empty gives "Project.chm".
  void SetProjectFile(const Text& name);
  const Text& ProjectFile() const;

  // Blanks per tab; a value of 0 or less is ignored.
  void SetSpaceCount(int32_t count);
  int32_t SpaceCount() const;

  // The installation folder, ending in a separator; also engine-wide.
  void SetSystemRoot(const Text& path);
  const Text& SystemRoot() const;

  // Colour the source pages; engine-wide.
  void SetColorize(bool value);
  bool Colorize() const;

  // The first read loads the installation files when SystemRoot is empty;
  // False when one of them could not be read, and then for good.
  bool InitOK();

  // The source files named through FileName (a shared list, not a copy).
  AttributesPtr ProjectFiles();

  // The display text of the standard contents section under key, when the
  // layout gives one; otherwise title unchanged.
  void GetSectionTitle(Text& title, const Text& key) const;

  // Documents InputFileName (never raises; a failed file is logged); false
  // when the file could not be read.
  bool ProcessFile();
  // Documents every file of the list (values are full paths).
  bool ProcessFiles(const Attributes& objFiles);
  // Reads the project configuration before the first source file: the
  // type catalogue, the dialect's language file, the project INI file or
  // the XML project file in SourcePath, and the contents layouts. Set the
  // dialect and SourcePath first. Raises nothing of its own; when the XML
  // project file moves DestinationPath of a run that holds its output
  // folder, the run takes the new folder (raising as LockOutputFolder).
  void ProcessIni();
  // Applies an XML project file (a name relative to SourcePath) over the
  // settings; problems are logged and reported to the host. Raises nothing.
  void ProcessXMLIni(const Text& configFile);
  // Documents the live database named by DBName when OnlineMode is set
  // (see engine/run/online/ProcessOnline.h); raises when it cannot.
  void ProcessOnline();
  // Takes DestinationPath for this run until the generator goes, so that
  // no other run writes there meanwhile, and removes what ended runs left
  // there; raises when another run holds it. Set DestinationPath first. A
  // host takes it before reading the files, to fail at once; WriteOutput
  // takes it when the host has not.
  void LockOutputFolder();
  // Links the documented objects and writes one page per object; pages
  // that fail are reported at the end (see engine/run/OutputPreparation.h).
  void WriteOutput();

  // The steps after the file loop, in the order a host calls them. The
  // compiled help and the PDF record a failure on the run (see RunProblems)
  // instead of raising it, so the later steps still run.
  void WriteHHC();
  void WriteHHK();
  void WriteHHP();
  void WriteDefault();
  void WriteAppliesTo();
  void CompileOutput();
  void CompileXMLOutput(const Text& outputFile);
  void CompilePDFOutput(const Text& xmlFile, const Text& pdfFile);
  void CleanupFiles();
  void DisplayOutput();
  // What makes the finished run a failure (no file of fileCount could be
  // read, a failed output step, pages not written), one CR LF line each;
  // empty for a sound run.
  Text RunProblems(int32_t filesRead, int32_t fileCount);

  // The run context the run steps work on.
  RunContext& Context();

 private:
  std::unique_ptr<RunContext> run_;
};

}  // namespace fendrake
