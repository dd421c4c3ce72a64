#pragma once
// The engine's log and its error convention: every level that an error
// passes logs it once and puts its own prefix in front of the description.
#include <cstdint>
#include <exception>
#include <string_view>

#include "platform/EngineError.h"
#include "platform/Logger.h"
#include "platform/Text.h"

namespace fendrake {

using platform::EngineError;
using platform::Text;
using platform::TextView;

// The engine's one logger (log file "Cartalune.log" once Parser names it).
platform::Logger& EngineLog();

void SetExeName(const Text& baseName);
void SetSecondaryLogFile(const Text& path);
// The client's log-file setting: blanks at both ends and every double quote
// are removed before it becomes the second log.
void SetClientLogFile(TextView path);
// The client's log file is emptied only once the run holds its output
// folder: a run that finds the folder in use by another run leaves that
// run's log, which may be the same file, as it was (see the Logger's hold).
void HoldClientLog();
void ReleaseClientLog();
void DropClientLog();
bool ClientLogDropped();
void SetLogMask(int32_t mask);
int32_t LogMask();
// The mask from the machine's "ErrorLevel" value (0 when it is not set).
void LoadLogMaskFromSettings();
// Fixes the log path (once per process) and prunes an oversized log.
void InitLogPath();
void WriteLog(const Text& message, int32_t level, bool skipSecond = false, bool truncate = false);
void LogError(int32_t number, const Text& source, const Text& description);
[[noreturn]] void LogAndRaise(int32_t number, const Text& source, const Text& description);

// The number, source and description of the exception being handled (call
// inside a catch block); a non-engine exception reads as number 5 with
// source "Fendrake".
struct CaughtFailure {
  int32_t Number;
  Text Source;
  Text Description;
};
CaughtFailure CurrentFailure();

// How a handler builds the new description from its prefix
// ("Class::Proc::") and the failure's description.
enum class ErrorForm {
  Plain,      // prefix + description
  Module,     // prefix + "$" + description
  Object,     // prefix + "$" + description + "$" + " Object: " + name
  Procedure,  // prefix + "$" + description + "$" + " Procedure: " + name
  Caller,     // prefix + "$" + description + "$" + " Caller: " + name
  Line,       // prefix + description + " Line: " + name (the step number)
  Name,       // prefix + "$" + description + "$" + " Name: " + name
  ParentPath, // prefix + "$" + description + "$" + " Parent path: " + name
  Table,      // prefix + "$" + description + "$" + " Table: " + name
  Column,     // prefix + "$" + description + "$" + " Column: " + name
  Index,      // prefix + "$" + description + "$" + " Index: " + name
  EMDescription,  // prefix + "$" + description + "$" + " EMDescription: " + name
  Comment,        // prefix + "$" + description + "$" + " Comment: " + name
};

Text PrefixedDescription(std::string_view cls, std::string_view proc, ErrorForm form,
                         const Text& description, const Text& name = {});

// Call inside a catch block: logs the current exception with the handler's
// prefix and raises it again with its number and source unchanged. A
// non-engine exception becomes number 5 with source "Fendrake".
[[noreturn]] void RaiseWithPrefix(std::string_view cls, std::string_view proc,
                                  ErrorForm form = ErrorForm::Plain, const Text& name = {});

// Runs body under the handler convention.
template <class F>
decltype(auto) Guarded(std::string_view cls, std::string_view proc, F&& body,
                       ErrorForm form = ErrorForm::Plain, const Text& name = {}) {
  try {
    return body();
  } catch (...) {
    RaiseWithPrefix(cls, proc, form, name);
  }
}

}  // namespace fendrake
