#include "engine/model/TriggerDetail.h"

#include "engine/model/modXMLHelper.h"

namespace fendrake {

std::shared_ptr<TriggerDetail> TriggerDetail::CopyOf(TriggerDetail& from) {
  // Lists are read through their accessors, which create them on the
  // original when missing, so both go on seeing the same list. Execs is
  // the exception: a trigger without one stays without one.
  auto copy = std::make_shared<TriggerDetail>();
  copy->CollectionKey = from.CollectionKey;
  copy->ChangesData = from.ChangesData;
  copy->Description = from.Description;
  copy->execs_ = from.execs_;
  copy->Executes = from.Executes;
  copy->Override = from.Override;
  copy->Name = from.Name;
  copy->Source = from.Source;
  copy->SourceFilename = from.SourceFilename;
  copy->Transactional = from.Transactional;
  copy->UsesCursors = from.UsesCursors;
  copy->UsesTempTables = from.UsesTempTables;
  copy->Delete = from.Delete;
  copy->Insert = from.Insert;
  copy->Update = from.Update;
  copy->TableName = from.TableName;
  copy->TriggerType = from.TriggerType;
  copy->SeeAlso = from.SeeAlso;
  copy->calledProcedures_ = from.CalledProcedures();
  copy->PageHeader = from.PageHeader;
  copy->raiseErrors_ = from.RaiseErrors();
  copy->Example = from.Example;
  copy->IconIndex = from.IconIndex;
  copy->dataModifications_ = from.DataModifications();
  copy->dataSources_ = from.DataSources();
  copy->ExRef = from.ExRef;
  copy->DynamicContent = from.DynamicContent;
  copy->Encrypted = from.Encrypted;
  copy->EMSource = from.EMSource;
  copy->Exclude = from.Exclude;
  copy->calledFunctions_ = from.CalledFunctions();
  copy->tableDetails_ = from.TableDetails();
  copy->cteDetails_ = from.CTEDetails();
  copy->referencedSynonyms_ = from.ReferencedSynonyms();
  // Kept so that the copy keeps its page key: pages linked to the trigger
  // before an online merge still find it.
  copy->IndexKey = from.IndexKey;
  return copy;
}

void TriggerDetail::WriteOwnAttributes(const platform::XmlNode& element) const {
  using platform::T;
  element.setAttribute(T("override"), XMLBoolean(Override));
  element.setAttribute(T("ModifiesData"), XMLBoolean(ChangesData));
  element.setAttribute(T("transactional"), XMLBoolean(Transactional));
  element.setAttribute(T("cursors"), XMLBoolean(UsesCursors));
  element.setAttribute(T("ExecutesProcedures"), XMLBoolean(Executes));
  element.setAttribute(T("UsesTempTables"), XMLBoolean(UsesTempTables));
  element.setAttribute(T("type"), platform::ToText(TriggerType));
  element.setAttribute(T("delete"), XMLBoolean(Delete));
  element.setAttribute(T("insert"), XMLBoolean(Insert));
  element.setAttribute(T("update"), XMLBoolean(Update));
  element.setAttribute(T("table"), TableName);
}

void TriggerDetail::WriteTrailingAttributes(const platform::XmlNode& element) const {
  using platform::T;
  element.setAttribute(T("DynamicContent"), XMLBoolean(DynamicContent));
  element.setAttribute(T("Encrypted"), XMLBoolean(Encrypted));
}

void TriggerDetail::WriteLists(const platform::XmlNode& element) const {
  WriteList(element, "Errors", raiseErrors_);
  WriteList(element, "CalledProcedures", calledProcedures_);
}

void TriggerDetail::WriteLaterLists(const platform::XmlNode& element) const {
  WriteList(element, "DataSourcesFor", dataSources_);
  WriteList(element, "ModifiesDataIn", dataModifications_);
  WriteList(element, "DenyPermissions", denyPermissions_);
  WriteList(element, "GrantPermissions", grantPermissions_);
  WriteList(element, "CalledFunctions", calledFunctions_);
  WriteList(element, "TemporaryTables", tableDetails_);
  WriteList(element, "CTEs", cteDetails_);
  WriteList(element, "ReferencedSynonyms", referencedSynonyms_);
}

}  // namespace fendrake
