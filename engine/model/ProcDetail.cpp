#include "engine/model/ProcDetail.h"

#include "engine/model/modXMLHelper.h"

namespace fendrake {

std::shared_ptr<ProcDetail> ProcDetail::CopyOf(ProcDetail& from) {
  // Reading a list creates it on the original too, so both go on seeing the
  // same list.
  for (auto list : {&ProcDetail::CalledProcedures, &ProcDetail::CallingProcedures,
                     &ProcDetail::CallingTriggers, &ProcDetail::CallingGenerics,
                     &ProcDetail::DataSources, &ProcDetail::DataModifications,
                     &ProcDetail::CalledFunctions, &ProcDetail::CallingFunctions,
                     &ProcDetail::CallingViews, &ProcDetail::DataSourceIn,
                     &ProcDetail::DataModifiedBy, &ProcDetail::UsedByReports,
                     &ProcDetail::ReferencedSynonyms, &ProcDetail::DefinedSynonyms}) {
    (from.*list)();
  }
  from.ResultSets();
  from.Execs();
  from.ReturnValues();
  from.RaiseErrors();
  from.ParameterDetails();
  from.TableDetails();
  from.CTEDetails();

  auto copy = std::make_shared<ProcDetail>(from);
  copy->grantPermissions_.reset();
  copy->denyPermissions_.reset();
  copy->SeeAlsoList() = std::make_shared<Attributes>();
  copy->XMLSource.clear();
  return copy;
}

void ProcDetail::WriteOwnAttributes(const platform::XmlNode& element) const {
  using platform::T;
  if (IsProcedure()) element.setAttribute(T("override"), XMLBoolean(Override));
  element.setAttribute(T("ModifiesData"), XMLBoolean(ChangesData));
  element.setAttribute(T("transactional"), XMLBoolean(Transactional));
  element.setAttribute(T("cursors"), XMLBoolean(UsesCursors));
  element.setAttribute(T("ExecutesProcedures"), XMLBoolean(Executes));
  element.setAttribute(T("UsesTempTables"), XMLBoolean(UsesTempTables));
  if (IsProcedure()) element.setAttribute(T("OutputParameter"), XMLBoolean(OutputParameter));
}

void ProcDetail::WriteTrailingAttributes(const platform::XmlNode& element) const {
  using platform::T;
  element.setAttribute(T("DynamicContent"), XMLBoolean(DynamicContent));
  if (IsProcedure()) element.setAttribute(T("Encrypted"), XMLBoolean(Encrypted));
  element.setAttribute(T("Locality"), platform::ToText(Locality));
}

void ProcDetail::WriteLists(const platform::XmlNode& element) const {
  WriteList(element, "Parameters", parameterDetails_);
  WriteList(element, "Errors", raiseErrors_);
  WriteList(element, "ResultSets", resultSets_);
  WriteReturnValues(element);
  WriteList(element, "CalledProcedures", calledProcedures_);
  WriteList(element, "CallingProcedures", callingProcedures_);
  WriteList(element, "CallingTriggers", callingTriggers_);
  WriteList(element, "CallingGenerics", callingGenerics_);
}

void ProcDetail::WriteLaterLists(const platform::XmlNode& element) const {
  WriteList(element, "DataSourcesFor", dataSources_);
  WriteList(element, "ModifiesDataIn", dataModifications_);
  WriteList(element, "DenyPermissions", denyPermissions_);
  WriteList(element, "GrantPermissions", grantPermissions_);
  WriteList(element, "CalledFunctions", calledFunctions_);
  WriteList(element, "CallingFunctions", callingFunctions_);
  WriteList(element, "CallingViews", callingViews_);
  WriteList(element, "DataSourceIn", dataSourceIn_);
  WriteList(element, "ModifiedBy", dataModifiedBy_);
  WriteList(element, "TemporaryTables", tableDetails_);
  WriteList(element, "CTEs", cteDetails_);
  WriteList(element, "ReferencedSynonyms", referencedSynonyms_);
  WriteList(element, "DefinedSynonyms", definedSynonyms_);
  WriteList(element, "UsedInReports", usedByReports_);
}

void ProcDetail::WriteReturnValues(const platform::XmlNode& element) const {
  using platform::T;
  if (!returnValues_ || returnValues_->Count() == 0) return;
  const platform::XmlNode values = AddElement(element, T("ReturnValues"));
  for (const AttributeItemPtr& value : returnValues_->Items()) {
    AddElement(values, T("ReturnValue"), value->Value).setAttribute(T("name"), value->Key);
  }
}

}  // namespace fendrake
