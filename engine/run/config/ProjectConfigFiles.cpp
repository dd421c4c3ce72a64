#include "engine/run/config/ProjectConfigFiles.h"

#include <filesystem>

#include "engine/model/XMLHelperContext.h"
#include "engine/run/config/InstallationLoader.h"
#include "engine/run/config/LanguageFile.h"
#include "engine/run/config/ProjectFile.h"
#include "engine/support/EngineDialect.h"
#include "engine/support/modErrorHandler.h"
#include "platform/Paths.h"
#include "platform/TextDecoding.h"

namespace fendrake {

using platform::T;

Text DialectTemplateFolder(int32_t dialect) {
  switch (dialect) {
    case kDialectFirebird: return T("firebird");
    case kDialectSqlAnywhere: return T("asa");
    default: return T("tsql");
  }
}

Text DialectTemplateName(const Text& name) {
  return T("Templates\\1033\\") + DialectTemplateFolder(EngineDialect()) + U"\\" + name;
}

Text SourceFilePath(const RunContext& run, const Text& name) {
  return JoinPath(run.Settings.SourcePath, name);
}

bool SourceFileExists(const RunContext& run, const Text& name) {
  std::error_code ec;
  return std::filesystem::is_regular_file(platform::ResolvePath(SourceFilePath(run, name)), ec);
}

std::optional<Text> ReadConfigurationText(const Text& path) {
  const auto bytes = ReadConfigurationBytes(path);
  if (!bytes) return std::nullopt;
  platform::DecodingNotice notice;
  auto text = platform::DecodeFileText(*bytes, path, notice);
  if (!notice.line.empty()) WriteLog(notice.line, notice.level);
  return text;
}

void ApplyLanguageText(RunContext& run, const Text& text) {
  try {
    InitFormatter(run.Engine->Formatter(), text);
  } catch (const platform::EngineError&) {
    // InitFormatter has logged it; the captions read so far stay.
  }
}

void PrepareXMLHelpers(const RunContext& run) {
  auto& context = CurrentXMLContext();
  context.InstallationFolder = run.SystemRoot;
  if (!run.Engine->XMLDOMProgID.empty()) context.DOMProgID = run.Engine->XMLDOMProgID;
}

}  // namespace fendrake
