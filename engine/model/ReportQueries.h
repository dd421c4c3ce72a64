#pragma once
// The data-set queries of one report, keyed by data-set name (no "dbo."
// retry); numbers restart at 1 in every report.
#include <string_view>

#include "engine/model/KeyedCollection.h"
#include "engine/model/ReportQueryDetail.h"

namespace fendrake {

struct ReportQueriesPolicy : KeyedDefaults<ReportQueryDetail> {
  static constexpr std::string_view kClassName = "ReportDetail";
  static constexpr std::string_view kCopyOperation = "AddQuery";
  static constexpr std::string_view kElementName = "Query";
  static MemberPtr Copy(ReportQueryDetail& from) { return ReportQueryDetail::CopyOf(from); }
};

using ReportQueries = KeyedCollection<ReportQueryDetail, ReportQueriesPolicy>;

}  // namespace fendrake
