/*
 * Picks the scripting mode from the major build number that a regular expression finds in the
 * version banner. Neither fallback raises: a banner without a match is logged and gives 2000 mode,
 * an unlisted major number is logged and gives 2005 mode.
 */
#include "engine/run/online/ServerVersion.h"

#include "engine/support/modErrorHandler.h"
#include "platform/RegExp.h"

namespace fendrake {

using platform::T;

ServerMode ServerModeOf(const Text& version) {
  const platform::RegExp pattern(U"\\s+-\\s+(\\d+)\\.\\d+\\.\\d+(?:\\.\\d+)?\\s+\\(", true, true);
  const auto matches = pattern.Execute(version);
  if (matches.empty() || matches.front().SubMatches.empty()) {
    WriteLog(T("Error obtaining SQL Server version -- assuming Microsoft SQL Server 2000. Error is: "
               "the version text names no known build"),
             0);
    return ServerMode::Sql2000;
  }
  const Text& major = matches.front().SubMatches.front();
  if (major == U"6" || major == U"7" || major == U"8") return ServerMode::Sql2000;
  if (major == U"9" || major == U"10") return ServerMode::Sql2005;
  WriteLog(T("The SQL Server version is reported as [") + major + T("].  This is not known, so we'll assume SQL 2005"), 0);
  return ServerMode::Sql2005;
}

}  // namespace fendrake
