#include "engine/model/ReportDetail.h"

namespace fendrake {

ParameterDetailsPtr& ReportDetail::ReportParameters() {
  if (!reportParameters_) {
    reportParameters_ = std::make_shared<ParameterDetails>();
    reportParameters_->SetCaseSensitive(true);
  }
  return reportParameters_;
}

ReportQueryDetailPtr ReportDetail::Add(TextView name, TextView description) {
  ReportQueryDetailPtr query = queries_.Add(name, description);
  query->ReportIndexKeyString = IndexKeyString();
  return query;
}

ReportQueryDetailPtr ReportDetail::AddQuery(const ReportQueryDetailPtr& input) { return queries_.AddCopy(input); }

std::shared_ptr<ReportDetail> ReportDetail::CopyOf(ReportDetail& from) {
  auto copy = std::make_shared<ReportDetail>();
  // The DocumentedObject part: name, keys, texts and flags.
  static_cast<DocumentedObject&>(*copy) = static_cast<const DocumentedObject&>(from);
  copy->SeeAlsoList() = std::make_shared<Attributes>();
  copy->XMLSource.clear();
  copy->Author = from.Author;
  copy->PaginationClass = from.PaginationClass;
  copy->DynamicContent = from.DynamicContent;
  copy->Transactional = from.Transactional;
  copy->ChangesData = from.ChangesData;
  copy->UsesCursors = from.UsesCursors;
  copy->Executes = from.Executes;
  copy->UsesTempTables = from.UsesTempTables;
  copy->UsesCommandTypeText = from.UsesCommandTypeText;
  copy->UsesCommandTypeProc = from.UsesCommandTypeProc;
  copy->UsesCommandTypeDirect = from.UsesCommandTypeDirect;
  copy->DataSources() = from.DataSources();
  copy->DataModifications() = from.DataModifications();
  copy->ReportParameters() = from.ReportParameters();
  copy->DrillDownReports() = from.DrillDownReports();
  copy->DrillInReports() = from.DrillInReports();
  copy->CalledFunctions() = from.CalledFunctions();
  copy->RaiseErrors() = from.RaiseErrors();
  copy->CalledProcedures() = from.CalledProcedures();
  copy->TableDetails() = from.TableDetails();
  copy->CTEDetails() = from.CTEDetails();
  // An online run moves its reports into the reference set with this copy:
  // without the queries every data set would be lost.
  for (const ReportQueryDetailPtr& query : from) copy->AddQuery(query);
  return copy;
}

}  // namespace fendrake
