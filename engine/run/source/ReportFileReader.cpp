#include "engine/run/source/ReportFileReader.h"

#include <array>
#include <filesystem>

#include "engine/analysis/descriptions/ObjectAnnotations.h"
#include "engine/analysis/batch/ReportDefinitionParser.h"
#include "engine/model/ObjectTypes.h"
#include "engine/model/ReportDetails.h"
#include "engine/run/source/RunParseContext.h"
#include "engine/run/source/SourceFileProcessing.h"
#include "engine/support/modErrorHandler.h"
#include "platform/HostHook.h"
#include "platform/Paths.h"
#include "platform/XmlDocument.h"

namespace fendrake {
namespace {

using platform::LetHostRun;
using platform::T;
using platform::XmlDocument;
using platform::XmlNode;

constexpr std::array<TextView, 3> kReportNamespaces = {
    U"http://schemas.microsoft.com/sqlserver/reporting/2003/10/reportdefinition",
    U"http://schemas.microsoft.com/sqlserver/reporting/2005/01/reportdefinition",
    U"http://schemas.microsoft.com/sqlserver/reporting/2008/01/reportdefinition",
};

void RefuseOversizedFile(const RunContext& run) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(platform::MapPath(run.InputFileName), ec);
  if (!ec && size > kMaxSourceFileBytes) {
    throw EngineError(platform::kErrOverflow, T("HTMLGenerator"),
                      T("The file is larger than ") + platform::ToText(static_cast<long long>(kMaxSourceFileBytes)) +
                          T(" bytes and is not read."));
  }
}

void CheckNamespaces(const XmlDocument& document) {
  for (const Text& uri : document.namespaces()) {
    const Text lower = platform::LowerAscii(uri);
    for (TextView known : kReportNamespaces) {
      if (lower == known) return;
    }
  }
  WriteLog(T("Input RDL doesn't match Microsoft Reporting Services namespace.  Processing errors may occur."), 0);
}

// The prefix the file binds to the annotation namespace, when it does.
void FindAnnotationPrefix(const XmlNode& report, ReportFileContext& file) {
  if (!report) return;
  for (const XmlNode& attribute : report.attributes()) {
    if (platform::LowerAscii(attribute.nodeValue()) != kReportAnnotationNamespace) continue;
    file.Annotations = true;
    file.Prefix = attribute.baseName();
    return;
  }
}

Text TrimmedText(const XmlDocument& document, TextView xpath) {
  const XmlNode node = document.selectSingleNode(xpath);
  return node ? platform::TrimBlanks(node.text()) : Text();
}

// The file name without folder and extension.
Text NameFromFile(const Text& path) {
  const size_t cut = path.find_last_of(U"\\/");
  Text name = cut == Text::npos ? path : path.substr(cut + 1);
  const size_t dot = name.rfind(U'.');
  if (dot != Text::npos) name.resize(dot);
  return name;
}

ReportDetailPtr AddReport(RunContext& run, const XmlDocument& document) {
  Text name = TrimmedText(document, U"/Report/Name");
  if (name.empty()) name = NameFromFile(run.InputFileName);
  ReportDetailPtr report = run.Model.Current.ReportDetails->Add(name, TrimmedText(document, U"/Report/Description"));
  report->Author = TrimmedText(document, U"/Report/Author");
  report->SourceFilename = run.FileName;
  return report;
}

void ApplyReportAnnotations(const ParseContext& ctx, const XmlNode& reportNode, const ReportFileContext& file,
                            ReportDetail& report) {
  if (!file.Annotations) return;
  report.PageHeader = AnnotationText(reportNode, file, U"PH");
  report.SeeAlso = AnnotationText(reportNode, file, U"SA");
  SetIconIndex(AnnotationText(reportNode, file, U"II"), report);
  AddToAppliesToGroups(ctx, kTypeReport, AnnotationText(reportNode, file, U"AT"), report);
  if (!AnnotationText(reportNode, file, U"EXCL").empty()) MarkExcluded(&report);
}

void ReadDataSets(RunContext& run, const ParseContext& ctx, const platform::XmlNodeList& dataSets,
                  ReportDetail& report, const ReportFileContext& file) {
  const auto total = static_cast<int32_t>(dataSets.size());
  int32_t done = 0;
  for (const XmlNode& dataSet : dataSets) {
    if (run.Settings.RequestAbort) break;
    run.State.ResetForBatch(run.CaseSensitive);
    run.Events().FilePercentage(PercentDone(done, total));
    LetHostRun();
    ++done;
    WriteLog(T("Processing query [") + platform::ToText(done) + T("] of [") + platform::ToText(total) +
                 T("] in file [") + run.InputFileName + T("]."),
             2);
    ProcessRDL(ctx, dataSet, report, file, done);
  }
}

}  // namespace

void ReadReportFile(RunContext& run) {
  RefuseOversizedFile(run);
  XmlDocument document;
  LetHostRun();
  if (!document.Load(run.InputFileName)) {
    // Raised, so that the file counts as not read: a run that read nothing
    // fails.
    throw EngineError(document.parseError().errorCode ? document.parseError().errorCode : platform::kErrFileNotFound,
                      T("HTMLGenerator"), T("Error loading RDL file: ") + document.parseError().reason);
  }
  LetHostRun();
  run.Events().Status(T("Searching for queries ... "));
  LetHostRun();
  CheckNamespaces(document);
  const XmlNode reportNode = document.selectSingleNode(U"/Report");
  ReportFileContext file;
  FindAnnotationPrefix(reportNode, file);
  const platform::XmlNodeList dataSets = document.selectNodes(U"/Report/DataSets/DataSet");
  if (dataSets.empty()) {
    WriteLog(T("Report file [") + run.InputFileName + T("] contains no queries."), 0);
    return;
  }
  file.SpaceCount = run.SpaceCount;
  file.SourceForCaption = run.Engine->Formatter().RDL().SourceFor();
  const ParseContext ctx = BindParseContext(run);
  ReportDetailPtr report = AddReport(run, document);
  ctx.StartLinkLists();
  ApplyReportAnnotations(ctx, reportNode, file, *report);
  LetHostRun();
  // Read once for the file: every data set would read them alike.
  ReadReportParameters(ctx, document.selectNodes(U"/Report/ReportParameters/ReportParameter"), *report, file);
  ReadDrillThroughTargets(reportNode, *report);
  IndexBoundElements(reportNode, file);
  ReadDataSets(run, ctx, dataSets, *report, file);
}

}  // namespace fendrake
