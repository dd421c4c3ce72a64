/*
 * Fits the general keyed collection to reports: the policy supplies the names it works under and
 * ReportDetail::CopyOf as its way to copy, and the class adds calls typed for reports.
 */
#pragma once
// The reports of a run, keyed by report name (no "dbo." retry).
#include <memory>
#include <string_view>

#include "engine/model/KeyedCollection.h"
#include "engine/model/ReportDetail.h"

namespace fendrake {

struct ReportDetailsPolicy : KeyedDefaults<ReportDetail> {
  static constexpr std::string_view kClassName = "ReportDetails";
  static constexpr std::string_view kCopyOperation = "AddReport";
  static constexpr std::string_view kElementName = "Report";
  static MemberPtr Copy(ReportDetail& from) { return ReportDetail::CopyOf(from); }
};

class ReportDetails : public KeyedCollection<ReportDetail, ReportDetailsPolicy> {
 public:
  // The second argument has no effect; the lookup goes by name alone.
  ReportDetailPtr Item(TextView name, bool /*recurse*/ = false) const { return KeyedCollection::Item(name); }
  ReportDetailPtr AddReport(const ReportDetailPtr& input) { return AddCopy(input); }
};

using ReportDetailsPtr = std::shared_ptr<ReportDetails>;

}  // namespace fendrake
