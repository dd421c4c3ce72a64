#pragma once
// One report definition file: its data-set queries (the report is their
// keyed collection), its report parameters and drill-through targets, and
// what the run's linking step gathers from the queries.
#include <memory>

#include "engine/model/DocumentedObject.h"
#include "engine/model/ErrorDetails.h"
#include "engine/model/LinkDetails.h"
#include "engine/model/ObjectTypes.h"
#include "engine/model/ParameterDetails.h"
#include "engine/model/ReportQueries.h"
#include "engine/model/TableDetails.h"
#include "engine/model/ViewDetails.h"
#include "fendrake/Attributes.h"

namespace fendrake {

class ReportDetail : public DocumentedObject {
 public:
  ReportDetail() : DocumentedObject(kTypeReport) {}
  ReportDetail(const ReportDetail&) = delete;
  ReportDetail& operator=(const ReportDetail&) = delete;

  Text Author;
  // Handed to the report formatter's title by the page writer.
  Text PaginationClass;
  // True when any query has the flag (linking step).
  bool DynamicContent = false;
  bool Transactional = false;
  bool ChangesData = false;
  bool UsesCursors = false;
  bool Executes = false;
  bool UsesTempTables = false;
  bool UsesCommandTypeText = false;
  bool UsesCommandTypeProc = false;
  bool UsesCommandTypeDirect = false;

  LinkDetailsPtr& DataSources() { return EnsureCreated(dataSources_); }
  LinkDetailsPtr& DataModifications() { return EnsureCreated(dataModifications_); }
  // Keys of report parameters tell letter case apart.
  ParameterDetailsPtr& ReportParameters();
  LinkDetailsPtr& DrillDownReports() { return EnsureCreated(drillDownReports_); }
  LinkDetailsPtr& DrillInReports() { return EnsureCreated(drillInReports_); }
  LinkDetailsPtr& CalledFunctions() { return EnsureCreated(calledFunctions_); }
  ErrorDetailsPtr& RaiseErrors() { return EnsureCreated(raiseErrors_); }
  LinkDetailsPtr& CalledProcedures() { return EnsureCreated(calledProcedures_); }
  TableDetailsPtr& TableDetails() { return EnsureCreated(tableDetails_); }
  ViewDetailsPtr& CTEDetails() { return EnsureCreated(cteDetails_); }
  AttributesPtr& Execs() { return EnsureCreated(execs_); }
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

 private:
  ReportQueries queries_;
  LinkDetailsPtr dataSources_;
  LinkDetailsPtr dataModifications_;
  ParameterDetailsPtr reportParameters_;
  LinkDetailsPtr drillDownReports_;
  LinkDetailsPtr drillInReports_;
  LinkDetailsPtr calledFunctions_;
  ErrorDetailsPtr raiseErrors_;
  LinkDetailsPtr calledProcedures_;
  TableDetailsPtr tableDetails_;
  ViewDetailsPtr cteDetails_;
  AttributesPtr execs_;
};

using ReportDetailPtr = std::shared_ptr<ReportDetail>;

}  // namespace fendrake
