#include "engine/model/FunctionDetail.h"

#include "engine/model/SharedUDTLookup.h"
#include "engine/model/modXMLHelper.h"

namespace fendrake {

std::shared_ptr<TableDetail> FunctionDetail::AddReturnedTable() {
  auto table = TableDetails()->Add(Name, {}, true, 0);
  table->DefaultNull = DefaultNull;
  table->SetIndexKeySuffix(OwnerSuffix(IndexKeyString()));
  return table;
}

std::shared_ptr<FunctionDetail> FunctionDetail::CopyOf(FunctionDetail& from) {
  // Lists are read through their accessors, which create them on the
  // original when missing, so both go on seeing the same list. Execs is
  // the exception: a function without one stays without one.
  auto copy = std::make_shared<FunctionDetail>();
  copy->CollectionKey = from.CollectionKey;
  copy->Description = from.Description;
  copy->Name = from.Name;
  copy->Override = from.Override;
  copy->parameterDetails_ = from.ParameterDetails();
  copy->raiseErrors_ = from.RaiseErrors();
  copy->resultSets_ = from.ResultSets();
  copy->Source = from.Source;
  copy->SourceFilename = from.SourceFilename;
  copy->PageHeader = from.PageHeader;
  copy->UsesCursors = from.UsesCursors;
  copy->Transactional = from.Transactional;
  copy->DataType = from.DataType;
  copy->tableDetails_ = from.TableDetails();
  copy->Example = from.Example;
  copy->SeeAlso = from.SeeAlso;
  copy->DefaultNull = from.DefaultNull;
  copy->calledProcedures_ = from.CalledProcedures();
  copy->execs_ = from.execs_;
  copy->Executes = from.Executes;
  copy->IconIndex = from.IconIndex;
  copy->IndexKey = from.IndexKey;
  copy->CaseSensitive = from.CaseSensitive;
  copy->dataSourceIn_ = from.DataSourceIn();
  copy->dataModifications_ = from.DataModifications();
  copy->dataSources_ = from.DataSources();
  copy->dataModifiedBy_ = from.DataModifiedBy();
  copy->grantPermissions_ = from.GrantPermissions();
  copy->denyPermissions_ = from.DenyPermissions();
  copy->referencedSynonyms_ = from.ReferencedSynonyms();
  copy->definedSynonyms_ = from.DefinedSynonyms();
  copy->usedByReports_ = from.UsedByReports();
  copy->ExRef = from.ExRef;
  copy->DynamicContent = from.DynamicContent;
  copy->Encrypted = from.Encrypted;
  copy->ExternalMethod = from.ExternalMethod;
  copy->ExternalModule = from.ExternalModule;
  copy->calledFunctions_ = from.CalledFunctions();
  copy->callingProcedures_ = from.CallingProcedures();
  copy->callingTriggers_ = from.CallingTriggers();
  copy->callingGenerics_ = from.CallingGenerics();
  copy->callingFunctions_ = from.CallingFunctions();
  copy->callingViews_ = from.CallingViews();
  copy->tempTableDetails_ = from.TempTableDetails();
  copy->cteDetails_ = from.CTEDetails();
  copy->EMSource = from.EMSource;
  copy->Exclude = from.Exclude;
  // The page writers and XML read the kind of function from it: a copy
  // without it would lose its returned table and result.
  copy->FunctionType = from.FunctionType;
  return copy;
}

void FunctionDetail::WriteOwnAttributes(const platform::XmlNode& element) const {
  using platform::T;
  element.setAttribute(T("override"), XMLBoolean(Override));
  element.setAttribute(T("type"), platform::ToText(FunctionType));
  element.setAttribute(T("transactional"), XMLBoolean(Transactional));
  element.setAttribute(T("cursors"), XMLBoolean(UsesCursors));
  element.setAttribute(T("DataType"), DataType);
  const Text typeKey = SharedUDTPageKey(DataType);
  if (!typeKey.empty()) element.setAttribute(T("UDTIndex"), typeKey);
}

void FunctionDetail::WriteTrailingAttributes(const platform::XmlNode& element) const {
  using platform::T;
  element.setAttribute(T("DynamicContent"), XMLBoolean(DynamicContent));
  element.setAttribute(T("Encrypted"), XMLBoolean(Encrypted));
  if (!ExternalMethod.empty()) {
    element.setAttribute(T("ExternalMethod"), ExternalMethod);
    element.setAttribute(T("ExternalModule"), ExternalModule);
  }
}

void FunctionDetail::WriteLists(const platform::XmlNode& element) const {
  WriteList(element, "Parameters", parameterDetails_);
  WriteList(element, "Errors", raiseErrors_);
  WriteList(element, "ResultSets", resultSets_);
  WriteList(element, "TableStructure", tableDetails_);
  WriteList(element, "CalledProcedures", calledProcedures_);
}

void FunctionDetail::WriteLaterLists(const platform::XmlNode& element) const {
  WriteList(element, "DataSourceIn", dataSourceIn_);
  WriteList(element, "ModifiedBy", dataModifiedBy_);
  WriteList(element, "DataSourcesFor", dataSources_);
  WriteList(element, "ModifiesDataIn", dataModifications_);
  WriteList(element, "DenyPermissions", denyPermissions_);
  WriteList(element, "GrantPermissions", grantPermissions_);
  WriteList(element, "CallingFunctions", callingFunctions_);
  WriteList(element, "CallingProcedures", callingProcedures_);
  WriteList(element, "CallingTriggers", callingTriggers_);
  WriteList(element, "CallingGenerics", callingGenerics_);
  WriteList(element, "CallingViews", callingViews_);
  WriteList(element, "CalledFunctions", calledFunctions_);
  WriteList(element, "TemporaryTables", tempTableDetails_);
  WriteList(element, "CTEs", cteDetails_);
  WriteList(element, "ReferencedSynonyms", referencedSynonyms_);
  WriteList(element, "DefinedSynonyms", definedSynonyms_);
  WriteList(element, "UsedInReports", usedByReports_);
}

}  // namespace fendrake
