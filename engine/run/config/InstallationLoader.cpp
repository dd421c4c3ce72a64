/*
 * Fills a run with the installation's templates and reloads the keyword-colour lists, which come
 * from ColorTable and not from the run. LoadTemplates has to come first, because it sets
 * SystemRoot, the prefix of the names that ReadInstallationBytes reads. The templates are base16
 * text and are decoded twice, first to bytes and then to text; the frameset and the colour files
 * need only the second step. A missing template or frameset clears InitOK, while a missing base
 * colour table is reported but leaves InitOK alone.
 */
#include "engine/run/config/InstallationLoader.h"

#include <array>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/run/config/EngineFolder.h"
#include "engine/support/ColorTables.h"
#include "engine/support/EngineDialect.h"
#include "engine/support/Nibbler.h"
#include "engine/support/modErrorHandler.h"
#include "platform/Paths.h"

namespace fendrake {
namespace {

using platform::T;

// Installation files are small; anything larger is not one of ours.
constexpr std::uintmax_t kMaxInstallationFile = 64u << 20;

// Ties a file name to the TemplateSet member that receives its text, so that LoadTemplates can
// treat the files in one loop.
struct TemplateFile {
  const char* name;
  Text TemplateSet::*slot;
  bool page;  // page templates carry the compiled-on line
};

// The count and the rows change together: a count above the number of rows would leave entries
// with a null name.
constexpr std::array<TemplateFile, 15> kTemplateFiles = {{
    {"template.nhtml", &TemplateSet::Example, true},
    {"template.nhhk", &TemplateSet::HelpIndex, false},
    {"template_at.nhtml", &TemplateSet::Source, true},
    {"template.nhhc", &TemplateSet::HelpContents, false},
    {"template.nhhp", &TemplateSet::HelpProject, false},
    {"template_ix.nhtml", &TemplateSet::Index, true},
    {"template_sp.nhtml", &TemplateSet::Procedure, true},
    {"template_tbl.nhtml", &TemplateSet::Table, true},
    {"template_trg.nhtml", &TemplateSet::Trigger, true},
    {"template_vw.nhtml", &TemplateSet::View, true},
    {"template_udt.nhtml", &TemplateSet::UDT, true},
    {"template_fn.nhtml", &TemplateSet::Function, true},
    {"template_rl.nhtml", &TemplateSet::Role, true},
    {"template_msg.nhtml", &TemplateSet::Message, true},
    {"template_rdl.nhtml", &TemplateSet::Report, true},
}};

std::optional<std::string> ReadInstallationBytes(const RunContext& run, const Text& name) {
  // Without an installation folder a name would be read from wherever the
  // process happens to run; the templates' first load picks the files up.
  if (run.SystemRoot.empty()) return std::nullopt;
  return ReadConfigurationBytes(run.SystemRoot + name);
}

// The log gets the message even in a silent run, where ShowMessage raises nothing.
void ReportMissing(RunContext& run, const Text& name) {
  const Text message =
      T("Missing configuration file ") + name + T(".  Please contact Veltrane Support for assistance.");
  WriteLog(message, 0);
  run.ShowMessage(message, kMsgCritical, T("Missing Configuration file."));
}

// Pairs of hexadecimal digits, each the code of one byte of the file.
std::string Base16Bytes(const std::string& hexFile) {
  // "3C68" stands for the two bytes of "<h". If the conversion to Windows-1252 fails, its partial
  // output is dropped and the whole text goes out as UTF-8.
  const Text chars = Nibbler::HexDecode(platform::FromUtf8(hexFile));
  std::string bytes;
  if (platform::ToWindows1252(chars, bytes)) return bytes;
  return platform::ToUtf8(chars);
}

// Today in the long date form, e.g. "Monday, December 14, 2026".
Text LongDate() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char names[64];
  // The day is added separately because %d would pad it, giving "December 04" for "December 4".
  // tm_year counts from 1900, so 126 becomes 2026.
  std::strftime(names, sizeof names, "%A, %B ", &local);
  return T(std::string(names) + std::to_string(local.tm_mday) + ", " +
           std::to_string(local.tm_year + 1900));
}

// Nothing means the file could not be read, which keeps that case apart from an empty file. InitOK
// is only cleared here; a later file that loads does not set it again.
std::optional<Text> TryReadTemplate(RunContext& run, const Text& name, bool hex) {
  const auto bytes = ReadInstallationBytes(run, name);
  if (!bytes) {
    ReportMissing(run, name);
    run.InitOK = false;
    return std::nullopt;
  }
  return platform::DecodeBytes(hex ? Base16Bytes(*bytes) : *bytes);
}

}  // namespace

std::optional<std::string> ReadConfigurationBytes(const Text& path) {
  const auto resolved = platform::ResolvePath(path);
  std::error_code ec;
  // The size is tested before the read, so an oversized file is not loaded into memory; exactly 64
  // MiB still passes. A missing file ends here unlogged, and the caller decides whether to report
  // it.
  const auto size = std::filesystem::file_size(resolved, ec);
  if (ec) return std::nullopt;
  if (size > kMaxInstallationFile) {
    WriteLog(T("Configuration file ") + path + T(" is too large to be read."), 0);
    return std::nullopt;
  }
  return platform::ReadFileBytes(resolved);
}

// Without a caption the date is dropped too, so the placeholder vanishes from the pages.
Text CompiledOnText(const Text& caption) {
  return caption.empty() ? Text() : caption + U" " + LongDate();
}

Text ColourFolderOf(int32_t dialect) {
  switch (dialect) {
    case kDialectFirebird: return T("FireBird");
    case kDialectSqlAnywhere: return T("ASA");
    case kDialectSqlServer2005: return T("SQL2005");
    default: return {};
  }
}

Text ReadTemplateFile(RunContext& run, const Text& name, bool hex) {
  return TryReadTemplate(run, name, hex).value_or(Text());
}

void ReadConfigListFile(RunContext& run, const Text& name, Attributes& list, bool replace) {
  const auto bytes = ReadInstallationBytes(run, name);
  if (!bytes) {
    if (replace) ReportMissing(run, name);
    return;
  }
  const Text text = platform::DecodeBytes(*bytes);
  if (replace) {
    list.SetAttributeString(text);
  } else {
    list.AppendAttributeString(text);
  }
}

void LoadColourTables(RunContext& run, const Text& folder, bool append) {
  // The folder "ASA" gives "Templates\Color\ASA\", which is then put after SystemRoot.
  const Text prefix = folder.empty() ? Text() : T("Templates\\Color\\") + folder + U"\\";
  for (int i = 0; i < kColorTableCount; ++i) {
    // The cast needs the table kinds to be numbered from 0 without gaps.
    const auto kind = static_cast<ColorTableKind>(i);
    ReadConfigListFile(run, prefix + ColorTableFileName(kind), ColorTable(kind), !append);
  }
}

void LoadTemplates(RunContext& run) {
  run.SystemRoot = EngineFolder();
  run.Engine->InstallationFolder = run.SystemRoot;
  if (run.SystemRoot.empty()) return;
  // Built once before the loop, so the pages of one load carry the same date even across midnight.
  const Text compiledOn = CompiledOnText(run.Engine->Formatter().CompiledOn());
  for (const auto& file : kTemplateFiles) {
    auto text = TryReadTemplate(run, T(file.name), true);
    // A file that failed leaves its slot with the text it had, and the loop goes on.
    if (!text) continue;
    if (file.page) *text = platform::ReplaceAll(*text, U"##CompiledOn", compiledOn);
    run.Templates.*file.slot = std::move(*text);
  }
  if (auto frameset = TryReadTemplate(run, T("Brevam.htm"), false)) {
    run.Templates.Frameset = std::move(*frameset);
  }
  LoadDialectColourTables(run);
}

// Needs SystemRoot to be set; with it empty, each base table would be reported as missing and no
// list would change.
void LoadDialectColourTables(RunContext& run) {
  LoadColourTables(run, {}, false);
  // The base tables replace the lists; the dialect's additions go back on
  // top, so reloading the templates keeps the dialect's keywords.
  const Text dialectFolder = ColourFolderOf(EngineDialect());
  if (!dialectFolder.empty()) LoadColourTables(run, dialectFolder, true);
}

}  // namespace fendrake
