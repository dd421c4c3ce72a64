/*
 * Keeps one report together with its queries: adds queries to the inner collection, writes the
 * whole report as XML and makes the copy that goes into another report collection. Lists are
 * created on first use, and the XML writer reads the pointers as they are, so that writing a
 * report adds no lists to it. A copy shares the report's lists but gets its queries added one by
 * one.
 */
#include "engine/model/ReportDetail.h"

#include "engine/model/XMLPartWriter.h"
#include "engine/support/modErrorHandler.h"

namespace fendrake {

ParameterDetailsPtr& ReportDetail::ReportParameters() {
  if (!reportParameters_) {
    reportParameters_ = std::make_shared<fendrake::ParameterDetails>();
    // Set while the list is still empty, so that "Year" and "year" are two parameters from the
    // first one added.
    reportParameters_->SetCaseSensitive(true);
  }
  return reportParameters_;
}

ReportQueryDetailPtr ReportDetail::Add(TextView name, TextView description) {
  ReportQueryDetailPtr query = queries_.Add(name, description);
  // The key is copied here, so the report needs its final key before queries are added.
  // LocalObjectSuffix later joins it to the query's own key.
  query->ReportIndexKeyString = IndexKeyString();
  return query;
}

ReportQueryDetailPtr ReportDetail::AddQuery(const ReportQueryDetailPtr& input) { return queries_.AddCopy(input); }

void ReportDetail::AsXML(const XmlNode& element) const {
  using platform::T;
  Guarded("ReportDetail", "AsXML", [&] {
    element.setAttribute(T("name"), Name);
    WriteNatureAttributes(element);
    element.setAttribute(T("ObjectType"), platform::ToText(ObjectType));
    element.setAttribute(T("IndexKey"), IndexKeyString());
    element.setAttribute(T("DynamicContent"), XMLBoolean(DynamicContent));
    element.setAttribute(T("file"), SourceFilename);
    element.setAttribute(T("icon"), platform::ToText(IconIndex));
    element.setAttribute(T("UsesCommandTypeText"), XMLBoolean(UsesCommandTypeText));
    element.setAttribute(T("UsesCommandTypeProc"), XMLBoolean(UsesCommandTypeProc));
    element.setAttribute(T("UsesCommandTypeDirect"), XMLBoolean(UsesCommandTypeDirect));
    // The source and the header below are left out when empty, while Description and Author are
    // written even when blank.
    if (!XMLSource.empty()) AddHeldTextElement(element, T("Source"), XMLSource);
    if (!PageHeader.empty()) AddElement(element, T("Header"), PageHeader);
    AddElement(element, T("Description"), Description);
    WriteList(element, "Errors", RaiseErrorsIfAny());
    WriteList(element, "CalledProcedures", CalledProceduresIfAny());
    WriteDataLists(element);
    WriteList(element, "CalledFunctions", CalledFunctionsIfAny());
    WriteList(element, "TemporaryTables", TempTableDetailsIfAny());
    WriteList(element, "CTEs", CTEDetailsIfAny());
    // The Queries element appears even for a report without queries; ReportParameters below needs
    // at least one parameter.
    queries_.AsXML(AddElement(element, T("Queries")));
    AddElement(element, T("Author"), Author);
    // The pointer stays null until ReportParameters() is first called, so it is tested before the
    // count.
    if (reportParameters_ && reportParameters_->Count() > 0) {
      // The element name is passed in because the same collection class also holds the parameters
      // of queries and procedures.
      reportParameters_->AsXML(AddElement(element, T("ReportParameters")), "ReportParameter");
    }
    WriteList(element, "DrillDownToReports", drillDownReports_);
    WriteList(element, "DrillInFromReports", drillInReports_);
  });
}

// Makes each list before it is shared. If a null pointer were copied, report and copy would each
// create a list of their own at first use, and additions to one would not show in the other.
void ReportDetail::CreateSharedLists() {
  CodeObject::CreateSharedLists();
  ReportParameters();
  DrillDownReports();
  DrillInReports();
}

std::shared_ptr<ReportDetail> ReportDetail::CopyOf(ReportDetail& from) {
  auto copy = std::make_shared<ReportDetail>();
  // Comes first, since the lines below replace part of what it sets. Execs gets a new list instead
  // of being cleared: clearing a shared list would empty the source's too.
  copy->TakeSharingCopyOf(from, CopiedPermissions::Dropped);
  // The linking step gathers the queries' executed names again.
  copy->Execs() = std::make_shared<Attributes>();
  copy->Author = from.Author;
  copy->PaginationClass = from.PaginationClass;
  copy->UsesCommandTypeText = from.UsesCommandTypeText;
  copy->UsesCommandTypeProc = from.UsesCommandTypeProc;
  copy->UsesCommandTypeDirect = from.UsesCommandTypeDirect;
  // These three assignments copy pointers, so a parameter or link added later through either
  // report shows in both.
  copy->reportParameters_ = from.reportParameters_;
  copy->drillDownReports_ = from.drillDownReports_;
  copy->drillInReports_ = from.drillInReports_;
  // An online run moves its reports into the reference set with this copy:
  // without the queries every data set would be lost.
  for (const ReportQueryDetailPtr& query : from) copy->AddQuery(query);
  return copy;
}

}  // namespace fendrake
