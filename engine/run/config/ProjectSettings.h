#pragma once
// The settings of a saved project as the engine reads them from a project
// file. Every load starts from these values, so nothing of one project
// survives into the next.
#include <cstdint>

#include "platform/Text.h"

namespace fendrake {

using platform::Text;

struct ProjectSettings {
  Text SaveDirectory;
  Text LoadDirectory;
  Text Extension;
  Text Project;
  Text ProjectName;
  bool Launch = false;
  bool Override = false;
  bool Source = false;
  bool Colorize = false;
  int32_t Tabs = 0;
  bool SP = false, SQL = false, SSQ = false, TSQ = false, TXT = false, DB = false, QUERY = false;
  bool Recurse = false;
  bool Cleanup = false;
  bool ShowSource = false;
  bool CaseSensitive = false;
  bool Procs = false, Tables = false, Triggers = false, Views = false, Indicies = false,
       Functions = false, UDT = false;
  bool ExtendedProperties = false;
  bool RAISEERROR = false;
  bool AllFiles = false;
  bool ExternalList = false;
  Text ExternalFileList;
  bool Relative = false;
  bool AnyUser = false;
  bool Security = false;
  bool Generic = false;
  bool CHM = true;
  bool XML = false;
  bool Temp = true;
  bool DropProcs = false, DropTables = false, DropTriggers = false, DropViews = false,
       DropIndicies = false, DropFunctions = false;
  bool Modern = false;
  bool EMSource = true;
  bool EncryptedSource = true;
  int32_t Dialect = 0;
  bool SuppressTemps = false;
  bool TempInToc = true;
  bool DynSQL = true;
  bool IncludeDynSQLExec = true;
  bool IncludeDynSQLCreate = true;
  bool HTMLOutput = false;
  bool RDLFiles = false;
  bool RDL = false;
  bool XMLExt = false;
  bool PDFOutput = false;
  Text PDFPage = platform::T("Letter");
  // Seconds a child program, a login or a query may take; 0: the
  // installation's limit or the default (TimeLimitSeconds).
  int32_t TimeLimit = 0;
  bool OnlineMode = false;
  Text SQLServerName;
  Text SQLDatabaseName;
  Text SQLUserName;
  Text SQLPassword;  // in the clear in memory only; never logged
};

}  // namespace fendrake
