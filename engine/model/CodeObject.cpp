#include "engine/model/CodeObject.h"

#include "engine/model/ViewDetails.h"
#include "engine/model/modXMLHelper.h"

namespace fendrake {

using platform::T;

AttributesPtr& CodeObject::Execs() {
  if (execsCreatedOnRead_) EnsureCreated(execs_);
  return execs_;
}

ViewDetailsPtr& CodeObject::CTEDetails() { return EnsureCreated(cteDetails_); }

void CodeObject::CreateSharedLists() {
  for (auto list : {&CodeObject::CalledProcedures, &CodeObject::CalledFunctions, &CodeObject::DataSources,
                    &CodeObject::DataModifications, &CodeObject::ReferencedSynonyms, &CodeObject::DataSourceIn,
                    &CodeObject::DataModifiedBy, &CodeObject::UsedByReports, &CodeObject::DefinedSynonyms,
                    &CodeObject::CallingProcedures, &CodeObject::CallingTriggers, &CodeObject::CallingGenerics,
                    &CodeObject::CallingFunctions, &CodeObject::CallingViews}) {
    (this->*list)();
  }
  ResultSets();
  Execs();
  RaiseErrors();
  ParameterDetails();
  TempTableDetails();
  CTEDetails();
  GrantPermissions();
  DenyPermissions();
}

void CodeObject::ReleaseEmptyLists() {
  for (LinkDetailsPtr* list : OwnLinkLists()) ReleaseIfEmpty(*list);
  if (UsedSideLists* used = used_.IfAny()) {
    bool anyLeft = false;
    for (LinkDetailsPtr* list :
         {&used->DataSourceIn, &used->DataModifiedBy, &used->UsedByReports, &used->DefinedSynonyms,
          &used->CallingProcedures, &used->CallingTriggers, &used->CallingGenerics, &used->CallingFunctions,
          &used->CallingViews}) {
      ReleaseIfEmpty(*list);
      anyLeft = anyLeft || *list;
    }
    for (PermissionsPtr* list : {&used->GrantPermissions, &used->DenyPermissions}) {
      ReleaseIfEmpty(*list);
      anyLeft = anyLeft || *list;
    }
    // A block of released lists reads the same as none.
    if (!anyLeft) used_.Reset();
  }
  if (resultSets_) {
    for (const ResultSetPtr& set : *resultSets_) set->ReleaseEmptyLists();
  }
  ReleaseIfEmpty(resultSets_);
  ReleaseIfEmpty(raiseErrors_);
  ReleaseIfEmpty(parameterDetails_);
  ReleaseIfEmpty(tempTableDetails_);
  ReleaseIfEmpty(cteDetails_);
  if (execsCreatedOnRead_) ReleaseIfEmpty(execs_);
}

void CodeObject::ReleaseOwnPageLists() {
  returnedRows_ = ReturnsRows();
  resultSets_.reset();
  for (LinkDetailsPtr* list : OwnLinkLists()) list->reset();
  raiseErrors_.reset();
  parameterDetails_.reset();
  tempTableDetails_.reset();
  cteDetails_.reset();
  if (execsCreatedOnRead_) execs_.reset();
}

void CodeObject::SettleWrittenSources(WrittenSource fate) {
  SettleXMLSource(fate);
  if (tempTableDetails_) {
    for (const TableDetailPtr& table : *tempTableDetails_) table->SettleXMLSource(fate);
  }
  if (cteDetails_) {
    for (const ViewDetailPtr& cte : *cteDetails_) cte->SettleXMLSource(fate);
  }
}

void CodeObject::DropPageState(CopiedPermissions permissions) {
  SeeAlsoList() = std::make_shared<Attributes>();
  XMLSource.clear();
  UsedSideLists* used = used_.IfAny();
  if (permissions == CopiedPermissions::Dropped && used) {
    used->GrantPermissions.reset();
    used->DenyPermissions.reset();
  }
}

void CodeObject::TakeSharingCopyOf(CodeObject& from, CopiedPermissions permissions) {
  from.CreateSharedLists();
  *this = from;
  DropPageState(permissions);
}

void CodeObject::WriteNatureAttributes(const XmlNode& element) const {
  element.setAttribute(T("ModifiesData"), XMLBoolean(ChangesData));
  element.setAttribute(T("transactional"), XMLBoolean(Transactional));
  element.setAttribute(T("cursors"), XMLBoolean(UsesCursors));
  element.setAttribute(T("ExecutesProcedures"), XMLBoolean(Executes));
  element.setAttribute(T("UsesTempTables"), XMLBoolean(UsesTempTables));
}

void CodeObject::WriteOwnAttributes(const XmlNode& element) const {
  if (WritesOverride()) element.setAttribute(T("override"), XMLBoolean(Override));
  WriteNatureAttributes(element);
}

void CodeObject::WriteTrailingAttributes(const XmlNode& element) const {
  element.setAttribute(T("DynamicContent"), XMLBoolean(DynamicContent));
  if (WritesEncrypted()) element.setAttribute(T("Encrypted"), XMLBoolean(Encrypted));
}

void CodeObject::WriteUserLists(const XmlNode& element) const {
  WriteList(element, "DataSourceIn", UsedIfAny(&UsedSideLists::DataSourceIn));
  WriteList(element, "ModifiedBy", UsedIfAny(&UsedSideLists::DataModifiedBy));
}

void CodeObject::WriteDataLists(const XmlNode& element) const {
  WriteList(element, "DataSourcesFor", dataSources_);
  WriteList(element, "ModifiesDataIn", dataModifications_);
}

void CodeObject::WritePermissionLists(const XmlNode& element) const {
  WriteList(element, "DenyPermissions", UsedIfAny(&UsedSideLists::DenyPermissions));
  WriteList(element, "GrantPermissions", UsedIfAny(&UsedSideLists::GrantPermissions));
}

void CodeObject::WriteLocalLists(const XmlNode& element) const {
  WriteList(element, "TemporaryTables", tempTableDetails_);
  WriteList(element, "CTEs", cteDetails_);
  WriteList(element, "ReferencedSynonyms", referencedSynonyms_);
}

void CodeObject::WriteDefinedByLists(const XmlNode& element) const {
  WriteList(element, "DefinedSynonyms", UsedIfAny(&UsedSideLists::DefinedSynonyms));
  WriteList(element, "UsedInReports", UsedIfAny(&UsedSideLists::UsedByReports));
}

}  // namespace fendrake
