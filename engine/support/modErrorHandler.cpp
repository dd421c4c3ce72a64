#include "modErrorHandler.h"

#include <charconv>
#include <string>

#include "engine/support/HTMLText.h"
#include "engine/support/modHost.h"
#include "platform/OutOfMemory.h"
#include "platform/RegExp.h"
#include "platform/modRegistry.h"

namespace fendrake {

platform::Logger& EngineLog() {
  static platform::Logger logger("fendrake", platform::T("Fendrake"));
  // Match-limit hits of the scanners' patterns belong in the engine's log.
  [[maybe_unused]] static const bool regExpLogged = (platform::SetRegExpLogger(&logger), true);
  return logger;
}

namespace {
// The scanners may match before anything else is logged: have the log
// registered as soon as the library is loaded.
[[maybe_unused]] const bool kEngineLogReady = (EngineLog(), true);
}  // namespace

void SetExeName(const Text& baseName) { EngineLog().SetExeName(baseName); }
void SetSecondaryLogFile(const Text& path) { EngineLog().SetSecondaryLogFile(path); }

void SetClientLogFile(TextView path) {
  SetSecondaryLogFile(platform::ReplaceAll(platform::TrimBlanks(path), U"\"", U""));
}

void HoldClientLog() { EngineLog().HoldSecondaryLog(); }
void ReleaseClientLog() { EngineLog().ReleaseSecondaryLog(); }
void DropClientLog() { EngineLog().DropSecondaryLog(); }
bool ClientLogDropped() { return EngineLog().SecondaryLogDropped(); }

void SetLogMask(int32_t mask) { EngineLog().SetMask(mask); }
int32_t LogMask() { return EngineLog().Mask(); }

void LoadLogMaskFromSettings() {
  namespace reg = platform::modRegistry;
  const std::string text = platform::ToUtf8(reg::GetValue(reg::RootKey::LocalMachine, reg::kProductKey, U"ErrorLevel"));
  int32_t mask = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), mask);
  SetLogMask(ec == std::errc() && end == text.data() + text.size() ? mask : 0);
}
void InitLogPath() { EngineLog().InitLogPath(); }

// Log lines quote the analysed SQL, whose masks stand for characters the
// reader of the log should see.
void WriteLog(const Text& message, int32_t level, bool skipSecond, bool truncate) {
  platform::Logger& log = EngineLog();
  if (!log.Enabled(level)) return;
  // What must come first in the log (a failure of a page written on the
  // writer thread) is not swallowed with a throw here.
  platform::Logger::RunLineHook();
  log.WriteLog(UnmaskedText(message), level, skipSecond, truncate);
}

void LogError(int32_t number, const Text& source, const Text& description) {
  platform::Logger::RunLineHook();
  EngineLog().LogError(number, source, UnmaskedText(description));
}

void LogAndRaise(int32_t number, const Text& source, const Text& description) {
  LogError(number, source, description);
  throw EngineError(number, source, description);
}

Text PrefixedDescription(std::string_view cls, std::string_view proc, ErrorForm form,
                         const Text& description, const Text& name) {
  using platform::T;
  Text out = T(cls) + T("::") + T(proc) + T("::");
  switch (form) {
    case ErrorForm::Plain:
      return out + description;
    case ErrorForm::Module:
      return out + T("$") + description;
    case ErrorForm::Object:
      return out + T("$") + description + T("$ Object: ") + name;
    case ErrorForm::Procedure:
      return out + T("$") + description + T("$ Procedure: ") + name;
    case ErrorForm::Caller:
      return out + T("$") + description + T("$ Caller: ") + name;
    case ErrorForm::Line:
      return out + description + T(" Line: ") + name;
    case ErrorForm::Name:
      return out + T("$") + description + T("$ Name: ") + name;
    case ErrorForm::ParentPath:
      return out + T("$") + description + T("$ Parent path: ") + name;
    case ErrorForm::Table:
      return out + T("$") + description + T("$ Table: ") + name;
    case ErrorForm::Column:
      return out + T("$") + description + T("$ Column: ") + name;
    case ErrorForm::Index:
      return out + T("$") + description + T("$ Index: ") + name;
    case ErrorForm::EMDescription:
      return out + T("$") + description + T("$ EMDescription: ") + name;
    case ErrorForm::Comment:
      return out + T("$") + description + T("$ Comment: ") + name;
  }
  return out + description;
}

CaughtFailure CurrentFailure() {
  // Running out of memory is no failure of one part: it ends the run; a
  // stop request ends it too.
  platform::RethrowIfOutOfMemory();
  RethrowIfAnalysisStopped();
  CaughtFailure failure{platform::kErrInvalidCall, platform::T("Fendrake"), {}};
  try {
    throw;
  } catch (const EngineError& e) {
    failure = {e.Number(), e.Source(), e.Description()};
  } catch (const std::exception& e) {
    failure.Description = platform::FromUtf8(e.what());
  } catch (...) {
    failure.Description = platform::T("Unknown error");
  }
  return failure;
}

void RaiseWithPrefix(std::string_view cls, std::string_view proc, ErrorForm form, const Text& name) {
  const CaughtFailure failure = CurrentFailure();
  LogAndRaise(failure.Number, failure.Source, PrefixedDescription(cls, proc, form, failure.Description, name));
}

}  // namespace fendrake
