#pragma once
// One data set of a report definition file into a query of its report:
// name, command, query parameters, fields, annotations and the report items
// bound to it; a text command goes through the batch classifier, which
// hands it to ProcessRDLCommand. The report's parameters and drill-through
// targets are read once per file.
#include <cstdint>
#include <unordered_map>

#include "engine/analysis/ParseContext.h"
#include "engine/model/ReportDetail.h"
#include "platform/XmlNode.h"

namespace fendrake {

// What the file reader found once for the whole file.
struct ReportFileContext {
  // Annotations are read only when the report element declares their
  // namespace; Prefix is the prefix it binds to it.
  bool Annotations = false;
  Text Prefix;
  int32_t SpaceCount = 1;
  // The report formatter's "Source for query: " caption, which heads each
  // text query in the report's source.
  Text SourceForCaption;
  // Every "DataSetName" element of the document by its text, in document
  // order: one pass over the document serves all data sets, and no XPath
  // expression is built from a data-set name.
  std::unordered_map<Text, platform::XmlNodeList> BoundElements;
};

// Fills file.BoundElements from the document that holds node.
void IndexBoundElements(const platform::XmlNode& node, ReportFileContext& file);

// The namespace of the engine's own report annotations.
inline constexpr TextView kReportAnnotationNamespace = U"http://www.veltrane.com/schemas/microsoft/rdl";

// position: the data set's number in the file (1-based), named in the log
// line of a data set that has no name. A data set without a name or a
// command text is logged and passed over; any other failure is logged and
// raised again.
void ProcessRDL(const ParseContext& ctx, const platform::XmlNode& dataSet, ReportDetail& report,
                const ReportFileContext& file, int32_t position);

// The report parameters, in order, into the report's (a parameter without
// a name is "Parameter #" and its position), each with its data type and,
// with annotations on, its description.
void ReadReportParameters(const ParseContext& ctx, const platform::XmlNodeList& parameters, ReportDetail& report,
                          const ReportFileContext& file);

// Every drill-through target of the document that holds node, each once.
void ReadDrillThroughTargets(const platform::XmlNode& node, ReportDetail& report);

// The text of the annotation element name under node (an element of the
// annotation namespace, under whatever prefix); "" when annotations are off
// or there is none.
Text AnnotationText(const platform::XmlNode& node, const ReportFileContext& file, TextView name);

}  // namespace fendrake
