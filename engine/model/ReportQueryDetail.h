#pragma once
// One data set of a report and its query: a command text, a stored
// procedure or a table, with its parameters, fields and the report items
// bound to it. Queries have no page of their own; their page key prefixes
// the keys of their temporary tables and common table expressions.
#include <memory>
#include <vector>

#include "engine/model/CodeObject.h"
#include "engine/model/ObjectTypes.h"
#include "engine/model/ReportItem.h"
#include "engine/model/ViewDetails.h"

namespace fendrake {

using ReportItemList = std::vector<ReportItemPtr>;

class ReportQueryDetail : public CodeObject {
 public:
  ReportQueryDetail() : CodeObject(kTypeReport) {}

  // 1 table direct, 2 stored procedure, 3 text; 0 for any other.
  int32_t CommandType = 0;
  // Handed to the report formatter's data-set header by the page writer.
  Text Pagination;
  // The page key of the report that holds the query (set when the report
  // adds it): query numbers restart in every report.
  Text ReportIndexKeyString;

  // The temporary tables and table variables the query declares.
  TableDetailsPtr& TableDetails() { return TempTableDetails(); }

  // The report items bound to the data set, in document order.
  const ReportItemList& ReportItems() const { return *EnsureItems(); }
  // Adds an item; its kind comes from the element name (case matters).
  ReportItemPtr AddReportItem(TextView typeName, TextView caption, TextView name);

  // Applies the help tags of the query's comments: exclusion, parameter
  // descriptions ("##PD") and notes on executed procedures ("##EP").
  void AddHelp(TextView helpText);

  // The suffix that ties the query's temporary tables and CTEs to their
  // page: "_", the query's key and the report's key, so that two reports'
  // local objects never share a page.
  Text LocalObjectSuffix() const;

  // The query's flags and lists; report items are not written.
  void AsXML(const XmlNode& element) const;

  // The copy of AddQuery: the lists and the report items are shared;
  // related objects and the XML source start empty.
  static std::shared_ptr<ReportQueryDetail> CopyOf(ReportQueryDetail& from);

 protected:
  void CreateSharedLists() override;

 private:
  const std::shared_ptr<ReportItemList>& EnsureItems() const;

  mutable std::shared_ptr<ReportItemList> reportItems_;
};

using ReportQueryDetailPtr = std::shared_ptr<ReportQueryDetail>;

}  // namespace fendrake
