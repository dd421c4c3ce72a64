#pragma once
// The data-set blocks of a report page: per data set its heading, the
// report items that use it, its query parameters and its result set.
#include "platform/Text.h"

namespace fendrake {

class HTMLGenerator;
class LinkDetail;
class ReportDetail;
class ReportQueryDetail;

// Every data set in collection order; "" for a report without data sets.
// self is the report's own link (may be null).
platform::Text ReportDataSetsHTML(HTMLGenerator& generator, ReportDetail& report, const LinkDetail* self);

// The "used in" block of one data set: its report items with their kind
// and caption; "" when no item uses it.
platform::Text ReportItemsHTML(HTMLGenerator& generator, const ReportQueryDetail& query);

}  // namespace fendrake
