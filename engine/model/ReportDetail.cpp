#include "engine/model/ReportDetail.h"

#include "engine/support/modErrorHandler.h"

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

void ReportDetail::AsXML(const XmlNode& element) const {
  using platform::T;
  Guarded("ReportDetail", "AsXML", [&] {
    element.setAttribute(T("name"), Name);
    element.setAttribute(T("ModifiesData"), XMLBoolean(ChangesData));
    element.setAttribute(T("transactional"), XMLBoolean(Transactional));
    element.setAttribute(T("cursors"), XMLBoolean(UsesCursors));
    element.setAttribute(T("ExecutesProcedures"), XMLBoolean(Executes));
    element.setAttribute(T("UsesTempTables"), XMLBoolean(UsesTempTables));
    element.setAttribute(T("ObjectType"), platform::ToText(ObjectType));
    element.setAttribute(T("IndexKey"), IndexKeyString());
    element.setAttribute(T("DynamicContent"), XMLBoolean(DynamicContent));
    element.setAttribute(T("file"), SourceFilename);
    element.setAttribute(T("icon"), platform::ToText(IconIndex));
    element.setAttribute(T("UsesCommandTypeText"), XMLBoolean(UsesCommandTypeText));
    element.setAttribute(T("UsesCommandTypeProc"), XMLBoolean(UsesCommandTypeProc));
    element.setAttribute(T("UsesCommandTypeDirect"), XMLBoolean(UsesCommandTypeDirect));
    if (!XMLSource.empty()) AddElement(element, T("Source"), XMLSource);
    if (!PageHeader.empty()) AddElement(element, T("Header"), PageHeader);
    AddElement(element, T("Description"), Description);
    WriteList(element, "Errors", raiseErrors_);
    WriteList(element, "CalledProcedures", calledProcedures_);
    WriteList(element, "DataSourcesFor", dataSources_);
    WriteList(element, "ModifiesDataIn", dataModifications_);
    WriteList(element, "CalledFunctions", calledFunctions_);
    WriteList(element, "TemporaryTables", tableDetails_);
    WriteList(element, "CTEs", cteDetails_);
    queries_.AsXML(AddElement(element, T("Queries")));
    AddElement(element, T("Author"), Author);
    if (reportParameters_ && reportParameters_->Count() > 0) {
      reportParameters_->AsXML(AddElement(element, T("ReportParameters")), "ReportParameter");
    }
    WriteList(element, "DrillDownToReports", drillDownReports_);
    WriteList(element, "DrillInFromReports", drillInReports_);
  });
}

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
