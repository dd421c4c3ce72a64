#pragma once
// The page of a report read from a report definition file: author, report
// parameters, one block per data set (the report items that use it, its
// query parameters and result set), data access, called procedures and
// functions, drill-down and drill-in reports, raised errors, properties and
// menu; it also files the report in the contents groups of its kind.
#include "engine/model/ReportDetail.h"
#include "platform/Text.h"

namespace fendrake {

class HTMLGenerator;

// Writes nothing for an empty name. A failure is logged and raised with the
// report's name and page name appended, so the list writer can record the
// page as failed and go on.
void WriteRDLReportHTML(HTMLGenerator& generator, const platform::Text& name, const platform::Text& pageName,
                        bool overrideFlag, ReportDetail& report);

}  // namespace fendrake
