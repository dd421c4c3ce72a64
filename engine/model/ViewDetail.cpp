#include "engine/model/ViewDetail.h"

#include "engine/model/ViewDetails.h"
#include "engine/model/modXMLHelper.h"

namespace fendrake {

ViewDetailsPtr& ViewDetail::CTEDetails() { return EnsureCreated(cteDetails_); }

std::shared_ptr<ViewDetail> ViewDetail::CopyOf(ViewDetail& from) {
  // Lists are read through their accessors, which create them on the
  // original when missing, so both go on seeing the same list.
  auto copy = std::make_shared<ViewDetail>();
  copy->CollectionKey = from.CollectionKey;
  copy->Description = from.Description;
  copy->Example = from.Example;
  copy->Override = from.Override;
  copy->Name = from.Name;
  copy->resultSets_ = from.ResultSets();
  copy->Source = from.Source;
  copy->SourceFilename = from.SourceFilename;
  copy->UsesTempTables = from.UsesTempTables;
  copy->SeeAlso = from.SeeAlso;
  copy->PageHeader = from.PageHeader;
  copy->raiseErrors_ = from.RaiseErrors();
  copy->execs_ = from.Execs();
  copy->Executes = from.Executes;
  copy->calledProcedures_ = from.CalledProcedures();
  copy->indicies_ = from.Indicies();
  copy->triggers_ = from.Triggers();
  copy->IconIndex = from.IconIndex;
  copy->IndexKey = from.IndexKey;
  copy->dataSourceIn_ = from.DataSourceIn();
  copy->dataModifications_ = from.DataModifications();
  copy->dataSources_ = from.DataSources();
  copy->dataModifiedBy_ = from.DataModifiedBy();
  copy->usedByReports_ = from.UsedByReports();
  copy->ExRef = from.ExRef;
  copy->DynamicContent = from.DynamicContent;
  copy->Encrypted = from.Encrypted;
  copy->indexKeySuffix_ = from.indexKeySuffix_;
  copy->Transactional = from.Transactional;
  copy->UsesCursors = from.UsesCursors;
  copy->ChangesData = from.ChangesData;
  copy->Exclude = from.Exclude;
  copy->Materialized = from.Materialized;
  copy->calledFunctions_ = from.CalledFunctions();
  copy->ObjectType = from.ObjectType;
  copy->tableDetails_ = from.TableDetails();
  copy->cteDetails_ = from.CTEDetails();
  copy->referencedSynonyms_ = from.ReferencedSynonyms();
  copy->definedSynonyms_ = from.DefinedSynonyms();
  copy->EMSource = from.EMSource;
  return copy;
}

void ViewDetail::WriteOwnAttributes(const platform::XmlNode& element) const {
  using platform::T;
  // A CTE has no definition of its own to override.
  if (ObjectType == kTypeView) element.setAttribute(T("override"), XMLBoolean(Override));
  element.setAttribute(T("ModifiesData"), XMLBoolean(ChangesData));
  element.setAttribute(T("transactional"), XMLBoolean(Transactional));
  element.setAttribute(T("cursors"), XMLBoolean(UsesCursors));
  element.setAttribute(T("ExecutesProcedures"), XMLBoolean(Executes));
  element.setAttribute(T("UsesTempTables"), XMLBoolean(UsesTempTables));
}

void ViewDetail::WriteTrailingAttributes(const platform::XmlNode& element) const {
  using platform::T;
  element.setAttribute(T("DynamicContent"), XMLBoolean(DynamicContent));
  element.setAttribute(T("Encrypted"), XMLBoolean(Encrypted));
  element.setAttribute(T("Materialized"), XMLBoolean(Materialized));
}

void ViewDetail::WriteLists(const platform::XmlNode& element) const {
  WriteList(element, "Errors", raiseErrors_);
  WriteList(element, "ResultSets", resultSets_);
  WriteList(element, "CalledProcedures", calledProcedures_);
  WriteList(element, "Indices", indicies_);
  WriteList(element, "Triggers", triggers_);
}

void ViewDetail::WriteLaterLists(const platform::XmlNode& element) const {
  WriteList(element, "DataSourceIn", dataSourceIn_);
  WriteList(element, "ModifiedBy", dataModifiedBy_);
  WriteList(element, "DataSourcesFor", dataSources_);
  WriteList(element, "ModifiesDataIn", dataModifications_);
  WriteList(element, "DenyPermissions", denyPermissions_);
  WriteList(element, "GrantPermissions", grantPermissions_);
  WriteList(element, "CalledFunctions", calledFunctions_);
  WriteList(element, "TemporaryTables", tableDetails_);
  WriteList(element, "CTEs", cteDetails_);
  WriteList(element, "ReferencedSynonyms", referencedSynonyms_);
  WriteList(element, "DefinedSynonyms", definedSynonyms_);
  WriteList(element, "UsedInReports", usedByReports_);
}

}  // namespace fendrake
