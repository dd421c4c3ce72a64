#include "engine/run/help/PDFOutput.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/model/modXMLHelper.h"
#include "engine/run/RunContext.h"
#include "engine/run/config/EngineFolder.h"
#include "engine/run/config/ProjectFile.h"
#include "engine/run/config/TimeLimit.h"
#include "engine/run/help/BuildScript.h"
#include "engine/run/help/WriterLeftovers.h"
#include "engine/run/help/XMLOutput.h"
#include "engine/run/output/PageFile.h"
#include "engine/run/output/PageNames.h"
#include "engine/support/modErrorHandler.h"
#include "platform/Paths.h"
#include "platform/PrivateFolder.h"

namespace fendrake {

using platform::T;
using platform::Text;

namespace {

constexpr char kWriterProgram[] = "quarlen";
constexpr char32_t kWriterLog[] = U"pdf.log";
constexpr char32_t kWriterTemporary[] = U"output.tmp";
// Where the header document goes when it may not take the XML document's
// place.
constexpr char kHeaderFolderPrefix[] = ".cartalune-xml-";
constexpr char kHeaderFile[] = "header.xml";

namespace fs = std::filesystem;

void WriteHeaderDocument(HTMLGenerator& generator, const Text& xmlPath) {
  WriteLog(T("Compiling XML header ..."), 0);
  const XMLHeader header = CompileXMLHeader(generator);
  if (!header.Complete) {
    throw EngineError(platform::kErrInvalidCall, T("Fendrake"), T("The XML document could not be built."));
  }
  SaveXMLHeader(header, xmlPath);
  ReleaseDocument();
}

// A name as the writer's argument: "./" in front, so that a name beginning
// with "-" is never read as an option.
Text LocalArgument(const Text& name) { return T("./") + SafePageName(name); }

// The XML document the writer reads, as its argument, and the folder of its
// own that holds it when this step had to make it there.
struct WriterDocument {
  Text Argument;
  std::unique_ptr<platform::PrivateFolder> Folder;  // removed with the document after the step
};

// The XML step's document when it wrote one. Without the XML output the
// header document takes the XML document's name and stays. When the XML
// step failed, whatever stands under that name stays (an earlier complete
// document included), and the header goes to a folder of its own.
WriterDocument ReadableDocument(HTMLGenerator& generator, const Text& xmlFile) {
  RunContext& run = generator.Context();
  WriterDocument document{LocalArgument(xmlFile), nullptr};
  if (run.XMLWritten) return document;
  if (!run.XMLStepFailed) {
    const Text xmlPath = PagePath(generator, xmlFile);
    WriteHeaderDocument(generator, xmlPath);
    if (run.Settings.AnyUser) OpenToAllUsers(xmlPath);
    return document;
  }
  document.Folder =
      std::make_unique<platform::PrivateFolder>(kHeaderFolderPrefix, platform::MapPath(run.Settings.DestinationPath));
  const fs::path header = document.Folder->Path() / kHeaderFile;
  WriteHeaderDocument(generator, platform::PathText(header));
  document.Argument = T("./") + platform::PathText(document.Folder->Path().filename() / kHeaderFile);
  return document;
}

// The writer's last word: the last line of its log, where it says why it
// failed (only the log's end is read).
Text LastLogLine(const Text& logFile) {
  constexpr std::streamoff kTail = 4096;
  std::ifstream in(platform::MapPath(logFile), std::ios::binary | std::ios::ate);
  if (!in) return {};
  const std::streamoff size = in.tellg();
  in.seekg(std::max<std::streamoff>(0, size - kTail));
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  while (!bytes.empty() && std::isspace(static_cast<unsigned char>(bytes.back()))) bytes.pop_back();
  return platform::TrimBlanks(platform::DecodeBytes(bytes.substr(bytes.find_last_of("\r\n") + 1)));
}

// Why the writer made no PDF, in its own words where it left any.
Text WriterFailure(int code, const Text& pdfPath, const Text& logFile) {
  Text reason = code != 0 ? T("The PDF writer ended with error code ") + platform::ToText(code)
                          : T("The PDF writer left no PDF [") + pdfPath + T("]");
  const Text said = LastLogLine(logFile);
  return said.empty() ? reason + T(".") : reason + T(": ") + said;
}

void Compile(HTMLGenerator& generator, const Text& xmlFile, const Text& pdfFile, int& step) {
  RunContext& run = generator.Context();
  const Text pdfPath = PagePath(generator, pdfFile);
  step = 1;
  const WriterDocument document = ReadableDocument(generator, xmlFile);
  step = 2;
  WriteLog(T("Compiling PDF ..."), 0);
  step = 3;
  // The writer replaces the PDF only once the new one is complete, so the
  // previous one stays when it fails.
  BuildRequest request;
  request.Program = EngineFolder() + T(kWriterProgram);
  request.LogFile = PagePath(generator, kWriterLog);
  request.Folder = run.Settings.DestinationPath;
  request.Values = {document.Argument, LocalArgument(pdfFile), PageSizeOf(run.Settings.PageSize)};
  request.What = T("PDF writer");
  request.TimeLimit = TimeLimitSeconds(run.Settings.TimeLimit);
  step = 4;
  const int code = [&] {
    const WriterLeftovers leftovers(platform::MapPath(request.Folder));
    return RunBuildScript(request);
  }();
  if (code != 0) WriteLog(T("Compilation returned error code: ") + platform::ToText(code), 0);
  step = 5;
  RecordCleanupFile(generator, request.LogFile);
  RecordCleanupFile(generator, PagePath(generator, kWriterTemporary));
  step = 6;
  CopyBuildLog(request.LogFile);
  step = 7;
  if (code != 0 || !NonEmptyFile(pdfPath)) {
    throw EngineError(platform::kErrFileNotFound, T("Fendrake"), WriterFailure(code, pdfPath, request.LogFile));
  }
  run.WrittenPDF = pdfPath;
  if (run.Settings.AnyUser) OpenToAllUsers(pdfPath);
}

}  // namespace

Text PDFOutputName(const Text& projectFile) {
  return platform::TrimBlanks(platform::ReplaceAll(projectFile, U".chm", U"")) + T(".pdf");
}

void CompilePDFOutput(HTMLGenerator& generator, const Text& xmlFile, const Text& pdfFile) {
  RunContext& run = generator.Context();
  if (!run.Settings.PDFOutput) return;
  run.WrittenPDF.clear();
  int step = 0;
  try {
    Compile(generator, xmlFile, pdfFile, step);
  } catch (...) {
    const CaughtFailure failure = CurrentFailure();
    LogAndRaise(failure.Number, failure.Source,
                T("HTMLGenerator::CompilePDFOutput::") + failure.Description + T("::") + platform::ToText(step));
  }
}

}  // namespace fendrake
