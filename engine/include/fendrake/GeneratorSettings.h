#pragma once
// The settings of a generator that are stored as given and read by the run
// steps. Settings whose setter does more than store a value (Dialect,
// CaseSensitive, FileName, InputFileName, ProjectFile, SpaceCount,
// SystemRoot, Colorize) are members of HTMLGenerator instead.
#include <cstdint>

#include "platform/Text.h"

namespace fendrake {

using platform::Text;

struct GeneratorSettings {
  // What is parsed.
  bool ParseProcs = false;
  bool ParseViews = false;
  bool ParseTriggers = false;
  bool ParseIndicies = false;
  bool ParseTables = false;
  bool ParseFunctions = false;
  bool ParseUDTs = false;
  bool ParseRoles = false;
  bool ParseGeneric = false;
  bool ParseRDL = false;
  bool ParseRaiseErrors = false;
  bool UseExtendedProperties = false;

  // A DROP of the kind does not remove the documented object.
  bool IgnoreDropProcs = false;
  bool IgnoreDropTriggers = false;
  bool IgnoreDropTables = false;
  bool IgnoreDropIndicies = false;
  bool IgnoreDropFunctions = false;
  bool IgnoreDropViews = false;

  // How objects are documented.
  bool IncludeTemps = true;
  bool IncludeSource = false;
  bool IncludeEMSource = true;
  bool HideEncryptedSource = true;
  bool DefaultNull = false;
  bool ForceOverride = false;
  bool ProcessDynamicSQL = true;
  bool IncludeDynamicSQLInOutput = true;
  bool IncludeDynamicSQLCreate = true;
  bool SuppressTempDataModifications = false;
  bool IncludeTempObjectsInToC = false;
  bool ShowSourceFilename = false;

  // The run and its host.
  bool SilentMode = false;
  bool RequestAbort = false;
  bool AnyUser = false;
  // Seconds a child program, a login or a query may take; 0: the
  // installation's limit ("TimeLimit" in the settings store) or an hour.
  int32_t TimeLimit = 0;

  // Paths and names.
  Text SourcePath;       // without a trailing separator
  Text DestinationPath;  // without a trailing separator
  Text ProjectName;

  // Outputs.
  bool ClassicOutput = false;
  bool CHMOutput = false;
  bool HTMLOutput = false;
  bool PDFOutput = false;
  bool LaunchHelp = false;
  bool LaunchPDF = false;
  // Whether the XML document with its objects follows the pages: each
  // object's part of it is then written as its pages are written. Either
  // way the object lets go of its source HTML and of what only its pages
  // show once they are written.
  bool XMLDocumentFollows = true;
  // The object and source pages of a list are written on a writer thread
  // while the next are built; off, each is written before the next is built.
  // The files and the log are the same either way.
  bool PageWriterThread = true;
  Text PageSize;  // "Letter", "Legal" or "A4"

  // Online mode.
  bool OnlineMode = false;
  Text ServerName;
  Text DBName;
  Text UserName;
  Text Password;  // held in memory only; never logged
};

}  // namespace fendrake
