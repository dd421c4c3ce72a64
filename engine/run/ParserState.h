#pragma once
// What a Parser holds between its setters and a batch run: the client's
// own values, the installation's, and the project loaded last.
#include "engine/run/config/ProjectSettings.h"
#include "fendrake/Attributes.h"

namespace fendrake {

struct ParserState {
  // Set by the client through the Parser; a project load leaves them alone.
  Text ProjectFile;
  Text OutputPath;
  bool DisplayHelpFile = false;
  bool DisplayPDFFile = false;
  bool LogLevelSet = false;
  Text ServerName;
  Text DBName;
  Text UserName;
  Text Password;  // never logged

  // Read from the installation's settings for each run.
  Text SystemRoot;
  bool ACL = false;

  // The project loaded last (replaced whole by the next load).
  ProjectSettings Settings;
  Text SourceFolder;
  Text DestinationFolder;
  // That the stored source folder was not there, and which was read instead.
  Text MissingSourceNotice;
  AttributesPtr SelectedFiles;
  AttributesPtr ExternalFiles;
};

}  // namespace fendrake
