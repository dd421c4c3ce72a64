#include "engine/analysis/batch/ReportDefinitionParser.h"

#include <algorithm>

#include "engine/analysis/batch/BatchClassifier.h"
#include "engine/analysis/text/CommentQuotes.h"
#include "engine/support/LineBreaks.h"
#include "engine/support/modErrorHandler.h"
#include "engine/support/modHost.h"

namespace fendrake {

namespace {

using platform::T;
using platform::XmlNode;

constexpr int32_t kCommandTableDirect = 1;
constexpr int32_t kCommandProcedure = 2;
constexpr int32_t kCommandText = 3;

// The elements that a relative path of element names ("Fields/Field")
// reaches from node, in document order; each step matches an element
// written without a prefix, as the engine's XPath does. A walk over the
// children: an XPath selection per data set costs a context of its own.
void CollectChildren(const XmlNode& node, TextView path, platform::XmlNodeList& out, bool firstOnly) {
  const size_t slash = path.find(U'/');
  const TextView step = path.substr(0, slash);
  for (const XmlNode& child : node.childNodes()) {
    if (child.nodeType() != platform::kXmlElement || child.nodeName() != step) continue;
    if (slash == TextView::npos) {
      out.push_back(child);
    } else {
      CollectChildren(child, path.substr(slash + 1), out, firstOnly);
    }
    if (firstOnly && !out.empty()) return;
  }
}

platform::XmlNodeList Children(const XmlNode& node, TextView path) {
  platform::XmlNodeList out;
  CollectChildren(node, path, out, false);
  return out;
}

XmlNode Child(const XmlNode& node, TextView path) {
  platform::XmlNodeList out;
  CollectChildren(node, path, out, true);
  return out.empty() ? XmlNode() : out.front();
}

Text NodeText(const XmlNode& context, TextView path) {
  const XmlNode node = Child(context, path);
  return node ? node.text() : Text();
}

// The annotation element name under node: in the annotation namespace,
// whatever prefix it is written with.
XmlNode Annotation(const XmlNode& node, TextView name) {
  for (const XmlNode& child : node.childNodes()) {
    if (child.nodeType() == platform::kXmlElement && child.baseName() == name &&
        platform::LowerAscii(child.namespaceURI()) == kReportAnnotationNamespace) {
      return child;
    }
  }
  return {};
}

Text WithoutLeading(TextView text, char32_t c) {
  return !text.empty() && text.front() == c ? Text(text.substr(1)) : Text(text);
}

// The command as the analysis reads a batch: a blank and a line break in
// front, each line ended with a line feed, tabs expanded, quotes inside
// comments masked.
Text PreparedCommand(const ParseContext& ctx, TextView command, int32_t spaceCount) {
  Text text = T(" \r\n") + platform::ReplaceAll(command, U"\t", Text(static_cast<size_t>(std::max(spaceCount, 1)), U' '));
  EndLoneCarriageReturns(text, 3);
  LetHostRunOrStop();
  HideQuotesInComments(text, ctx.Events);
  return text;
}

// A second data set of a name already held becomes "Name#n"; n counts on
// from the number of queries until the name is free, so it never takes the
// place of a query of that very name.
Text FreeQueryName(const ReportDetail& report, const Text& name) {
  if (!report.Exists(name)) return name;
  for (int64_t n = report.Count();; ++n) {
    Text candidate = name + U"#" + platform::ToText(n);
    if (!report.Exists(candidate)) return candidate;
  }
}

ParameterDetailsPtr NewFieldList(const ParseContext& ctx) {
  auto list = std::make_shared<ParameterDetails>();
  list->SetCaseSensitive(ctx.IsCaseSensitive());
  return list;
}

// name from "@Name" without a leading "@"; the description from the
// annotation, without a leading "=".
void AddNamedEntries(const platform::XmlNodeList& nodes, const ReportFileContext& file, TextView annotation,
                     ParameterDetails& into) {
  for (const XmlNode& node : nodes) {
    const Text name = WithoutLeading(node.getAttribute(U"Name"), U'@');
    const Text description = WithoutLeading(AnnotationText(node, file, annotation), U'=');
    into.Add(name, description)->Name = name;
  }
}

class DataSetReader {
 public:
  DataSetReader(const ParseContext& ctx, const XmlNode& dataSet, ReportDetail& report, const ReportFileContext& file)
      : ctx_(ctx), dataSet_(dataSet), report_(report), file_(file) {}

  void Read(const Text& name, const XmlNode& query, const Text& command) {
    name_ = name;
    const Text prepared = PreparedCommand(ctx_, command, file_.SpaceCount);
    const Text commandType = Child(query, U"CommandType") ? NodeText(query, U"CommandType") : T("Text");
    const Text queryName = FreeQueryName(report_, name);
    query_ = report_.Add(queryName, U"");
    // The key drops quoting characters; the page shows the name as written.
    query_->Name = queryName;
    ctx_.Sink().CurrentRDL(report_.Name, queryName);
    AddNamedEntries(Children(query, U"QueryParameters/QueryParameter"), file_, U"PD", *query_->ParameterDetails());
    *ctx_.CurrentResultSets = std::make_shared<ResultSets>();
    (*ctx_.CurrentResultSets)->SetCaseSensitive(ctx_.IsCaseSensitive());
    RunCommand(commandType, prepared, queryName);
    FieldsAsResultSet(TakeOneResultSet());
    query_->ResultSets() = *ctx_.CurrentResultSets;
    if (file_.Annotations && Annotation(dataSet_, U"RSD")) {
      query_->Description = AnnotationText(dataSet_, file_, U"RSD");
    }
    ReadReportItems();
  }

 private:
  // Stored-procedure and table names are kept bare (without the prepared
  // command's leading blank and line break), so that links find them.
  void RunCommand(const Text& commandType, const Text& prepared, const Text& queryName) {
    if (commandType == U"StoredProcedure") {
      query_->Execs()->Add(BareName(prepared), U"");
      query_->Executes = true;
      query_->CommandType = kCommandProcedure;
    } else if (commandType == U"TableDirect") {
      query_->DataSources()->Add(BareName(prepared), U"", U"");
      query_->CommandType = kCommandTableDirect;
    } else if (commandType == U"Text") {
      const Text text = T(" ") + prepared;
      ProcessBatch(ctx_, text, false, {}, {}, query_);
      AppendSource(text, queryName);
      query_->CommandType = kCommandText;
    }
  }

  // The name without the blanks and line breaks around it.
  static Text BareName(const Text& prepared) {
    const auto isSpace = [](char32_t c) { return c == U' ' || c == U'\r' || c == U'\n'; };
    size_t start = 0;
    size_t end = prepared.size();
    while (start < end && isSpace(prepared[start])) ++start;
    while (end > start && isSpace(prepared[end - 1])) --end;
    return prepared.substr(start, end - start);
  }

  void AppendSource(const Text& text, const Text& queryName) {
    const Text header = T("/* ***** ") + file_.SourceForCaption + T("  ") + queryName + T(" ***** */\r\n");
    if (!report_.Source.empty()) report_.Source += T("\r\n\r\n\r\n");
    report_.Source += header + text;
  }

  // One result set stands for the data set: "1" when the analysis found
  // several, a new one when it found none.
  ResultSetPtr TakeOneResultSet() {
    ResultSets& sets = **ctx_.CurrentResultSets;
    const int32_t count = sets.Count();
    if (count == 1) return sets.Members().front();
    if (count == 0) {
      auto set = std::make_shared<ResultSet>();
      set->SilentMode = false;
      set->SetCaseSensitive(ctx_.IsCaseSensitive());
      set->Key = T("1");
      return set;
    }
    for (int32_t key = 2; key <= count; ++key) sets.Remove(platform::ToText(key));
    ResultSetPtr first = sets.Find(U"1");
    return first ? first : sets.Members().front();
  }

  // The data set's fields, in field order, become the columns; a
  // description the analysis found for a column wins over the field's.
  void FieldsAsResultSet(const ResultSetPtr& taken) {
    ParameterDetailsPtr fields = NewFieldList(ctx_);
    AddNamedEntries(Children(dataSet_, U"Fields/Field"), file_, U"RS", *fields);
    auto result = std::make_shared<ResultSet>();
    result->SetCaseSensitive(taken->CaseSensitive());
    result->Description = taken->Description;
    result->Key = taken->Key;
    result->DataSources() = taken->DataSources();
    ResultColumns& analysed = *taken->Columns();
    for (const ParameterDetailPtr& field : fields->Members()) {
      auto held = analysed.Item(field->Name);
      const bool heldDescription = held && !held->Value.empty();
      result->Columns()->Add(field->Name, heldDescription ? held->Value : field->Description.get());
    }
    taken->Columns()->RemoveAll();
    (*ctx_.CurrentResultSets)->Remove(result->Key);
    (*ctx_.CurrentResultSets)->AddResultSet(result);
  }

  // Report items sit in the body, in page headers and footers and in
  // report parameters: the index covers the whole document.
  void ReadReportItems() {
    const auto bound = file_.BoundElements.find(name_);
    if (bound == file_.BoundElements.end()) return;
    for (const XmlNode& element : bound->second) {
      const XmlNode parent = element.parentNode();
      if (!parent || parent.nodeType() != platform::kXmlElement) continue;
      if (parent.baseName() != U"DataSetReference") {
        Text caption = NodeText(parent, U"Title/Caption");
        if (caption.empty()) caption = NodeText(parent, U"Label");
        query_->AddReportItem(parent.baseName(), caption, NameOr(parent));
        continue;
      }
      const XmlNode values = parent.parentNode();
      const XmlNode parameter = values ? values.parentNode() : XmlNode();
      if (!parameter || parameter.nodeType() != platform::kXmlElement) continue;
      query_->AddReportItem(T("DataSetReference/") + values.baseName(), U"", NameOr(parameter));
    }
  }

  Text NameOr(const XmlNode& element) const {
    Text name = element.getAttribute(U"Name");
    return name.empty() ? name_ : name;
  }

  const ParseContext& ctx_;
  const XmlNode& dataSet_;
  ReportDetail& report_;
  const ReportFileContext& file_;
  Text name_;
  ReportQueryDetailPtr query_;
};

void LogPassedOver(const ParseContext& ctx, const Text& name, int32_t position, TextView reason) {
  const Text which = name.empty() ? T("Data set #") + platform::ToText(position) : T("Data set [") + name + T("]");
  WriteLog(which + T(" in report file [") + ctx.CurrentFileName() + T("] ") + Text(reason) + T(": it is passed over."),
           0);
}

}  // namespace

void IndexBoundElements(const XmlNode& node, ReportFileContext& file) {
  for (const XmlNode& element : node.selectNodes(U"//DataSetName")) file.BoundElements[element.text()].push_back(element);
}

// A parameter without a name is numbered by its position, so it is held
// once however often the parameters are read.
void ReadReportParameters(const ParseContext& ctx, const platform::XmlNodeList& nodes, ReportDetail& report,
                          const ReportFileContext& file) {
  ParameterDetails& parameters = *report.ReportParameters();
  int32_t position = 0;
  for (const XmlNode& node : nodes) {
    ++position;
    Text name = node.getAttribute(U"Name");
    if (name.empty()) name = T("Parameter #") + platform::ToText(position);
    if (parameters.Exists(name)) parameters.Remove(name);
    ParameterDetailPtr parameter = parameters.Add(name, AnnotationText(node, file, U"RPD"));
    if (Child(node, U"DataType")) parameter->DataType = NodeText(node, U"DataType");
    parameter->Name = name;
  }
}

void ReadDrillThroughTargets(const XmlNode& node, ReportDetail& report) {
  LinkDetails& targets = *report.DrillDownReports();
  for (const XmlNode& target : node.selectNodes(U"//Action/Drillthrough/ReportName")) {
    const Text name = target.text();
    if (!targets.Exists(name)) targets.Add(name, U"");
  }
}

Text AnnotationText(const XmlNode& node, const ReportFileContext& file, TextView name) {
  if (!file.Annotations) return {};
  const XmlNode annotation = Annotation(node, name);
  return annotation ? annotation.text() : Text();
}

void ProcessRDL(const ParseContext& ctx, const XmlNode& dataSet, ReportDetail& report, const ReportFileContext& file,
                int32_t position) {
  try {
    const Text name = dataSet.getAttribute(U"Name");
    *ctx.CurrentObjectName = name;
    if (name.empty()) return LogPassedOver(ctx, name, position, U"has no name");
    const XmlNode query = Child(dataSet, U"Query");
    const XmlNode command = query ? Child(query, U"CommandText") : XmlNode();
    if (!command) return LogPassedOver(ctx, name, position, U"has no query with a command text");
    DataSetReader(ctx, dataSet, report, file).Read(name, query, command.text());
  } catch (...) {
    RaiseWithPrefix("HTMLGenerator", "ProcessRDL");
  }
}

}  // namespace fendrake
