#include "engine/model/ReportQueryDetail.h"

#include "engine/model/DetailCopy.h"
#include "engine/support/modErrorHandler.h"

namespace fendrake {

const std::shared_ptr<ReportItemList>& ReportQueryDetail::EnsureItems() const {
  if (!reportItems_) reportItems_ = std::make_shared<ReportItemList>();
  return reportItems_;
}

ReportItemPtr ReportQueryDetail::AddReportItem(TextView typeName, TextView caption, TextView name) {
  return Guarded("ReportQueryDetail", "AddReportItem", [&] {
    auto item = std::make_shared<ReportItem>();
    item->Caption = Text(caption);
    item->Name = Text(name);
    item->ItemType = ReportItemType(typeName);
    EnsureItems()->push_back(item);
    return item;
  });
}

Text ReportQueryDetail::LocalObjectSuffix() const {
  Text key = IndexKeyString();
  if (!ReportIndexKeyString.empty()) key += U"_" + ReportIndexKeyString;
  return OwnerSuffix(key);
}

std::shared_ptr<ReportQueryDetail> ReportQueryDetail::CopyOf(ReportQueryDetail& from) {
  from.ResultSets();
  from.ParameterDetails();
  from.Execs();
  from.CalledFunctions();
  from.RaiseErrors();
  from.CalledProcedures();
  from.DataSources();
  from.DataModifications();
  from.TableDetails();
  from.CTEDetails();
  from.ReferencedSynonyms();
  from.EnsureItems();
  return CopyWithoutPageState(from);
}

}  // namespace fendrake
