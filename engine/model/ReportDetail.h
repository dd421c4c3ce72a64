#pragma once
// One report definition file: its data-set queries (the report is their
// keyed collection), its report parameters and drill-through targets, and
// what the run's linking step gathers from the queries.
#include <memory>

#include "engine/model/CodeObject.h"
#include "engine/model/ObjectTypes.h"
#include "engine/model/ReportQueries.h"
#include "engine/model/ViewDetails.h"

namespace fendrake {

class ReportDetail : public CodeObject {
 public:
  ReportDetail() : CodeObject(kTypeReport) {}
  ReportDetail(const ReportDetail&) = delete;
  ReportDetail& operator=(const ReportDetail&) = delete;

  Text Author;
  // Handed to the report formatter's title by the page writer.
  Text PaginationClass;
  // The nature flags are true when any query has the flag (linking step),
  // and so are these.
  bool UsesCommandTypeText = false;
  bool UsesCommandTypeProc = false;
  bool UsesCommandTypeDirect = false;

  // Keys of report parameters tell letter case apart.
  ParameterDetailsPtr& ReportParameters();
  LinkDetailsPtr& DrillDownReports() { return EnsureCreated(drillDownReports_); }
  LinkDetailsPtr& DrillInReports() { return EnsureCreated(drillInReports_); }
  // The union of the queries' temporary tables (linking step).
  TableDetailsPtr& TableDetails() { return TempTableDetails(); }
  const ParameterDetailsPtr& ReportParametersIfAny() const { return reportParameters_; }

  // The queries.
  ReportQueryDetailPtr Add(TextView name, TextView description);
  ReportQueryDetailPtr AddQuery(const ReportQueryDetailPtr& input);
  ReportQueryDetailPtr Item(TextView name, bool /*recurse*/ = false) const { return queries_.Item(name); }
  bool Exists(TextView name) const { return queries_.Exists(name); }
  void Remove(TextView name) { queries_.Remove(name); }
  int32_t Count() const { return queries_.Count(); }
  ReportQueries::const_iterator begin() const { return queries_.begin(); }
  ReportQueries::const_iterator end() const { return queries_.end(); }
  bool CaseSensitive() const { return queries_.CaseSensitive(); }
  void SetCaseSensitive(bool value) { queries_.SetCaseSensitive(value); }

  // The report's flags, lists and queries.
  void AsXML(const XmlNode& element) const;

  // The copy of AddReport: plain fields and lists (shared), and a copy of
  // every query; Execs, related objects and the XML source start empty.
  static std::shared_ptr<ReportDetail> CopyOf(ReportDetail& from);

 protected:
  void CreateSharedLists() override;

 private:
  ReportQueries queries_;
  ParameterDetailsPtr reportParameters_;
  LinkDetailsPtr drillDownReports_;
  LinkDetailsPtr drillInReports_;
};

using ReportDetailPtr = std::shared_ptr<ReportDetail>;

}  // namespace fendrake
