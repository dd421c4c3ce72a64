#include "engine/model/CodeObject.h"

#include "engine/model/ViewDetails.h"
#include "engine/model/modXMLHelper.h"

namespace fendrake {

using platform::T;

AttributesPtr& CodeObject::Execs() {
  AttributesPtr& execs = rare_.Get().Execs;
  if (execsCreatedOnRead_) EnsureCreated(execs);
  return execs;
}

ViewDetailsPtr& CodeObject::CTEDetails() { return EnsureCreated(rare_.Get().CTEDetails); }

void CodeObject::DropEmptyRareBlock() {
  const RareLists* rare = rare_.IfAny();
  if (rare && !rare->Execs && !rare->RaiseErrors && !rare->CalledProcedures && !rare->CalledFunctions &&
      !rare->DataModifications && !rare->TempTableDetails && !rare->CTEDetails && !rare->ReferencedSynonyms) {
    rare_.Reset();
  }
}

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
  ReleaseIfEmpty(dataSources_);
  if (RareLists* rare = rare_.IfAny()) {
    for (LinkDetailsPtr* list : {&rare->CalledProcedures, &rare->CalledFunctions, &rare->DataModifications,
                                 &rare->ReferencedSynonyms}) {
      ReleaseIfEmpty(*list);
    }
    ReleaseIfEmpty(rare->RaiseErrors);
    ReleaseIfEmpty(rare->TempTableDetails);
    ReleaseIfEmpty(rare->CTEDetails);
    if (execsCreatedOnRead_) ReleaseIfEmpty(rare->Execs);
    DropEmptyRareBlock();
  }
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
  ReleaseIfEmpty(parameterDetails_);
}

void CodeObject::ReleaseOwnPageLists() {
  returnedRows_ = ReturnsRows();
  resultSets_.reset();
  dataSources_.reset();
  parameterDetails_.reset();
  // A list the parser handed over stays; the others all go.
  AttributesPtr handedOver = execsCreatedOnRead_ ? nullptr : ExecsIfAny();
  rare_.Reset();
  if (handedOver) rare_.Get().Execs = std::move(handedOver);
}

void CodeObject::SettleWrittenSources(WrittenSource fate) {
  SettleXMLSource(fate);
  if (const TableDetailsPtr& tables = TempTableDetailsIfAny()) {
    for (const TableDetailPtr& table : *tables) table->SettleXMLSource(fate);
  }
  if (const ViewDetailsPtr& ctes = CTEDetailsIfAny()) {
    for (const ViewDetailPtr& cte : *ctes) cte->SettleXMLSource(fate);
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
  WriteList(element, "ModifiesDataIn", DataModificationsIfAny());
}

void CodeObject::WritePermissionLists(const XmlNode& element) const {
  WriteList(element, "DenyPermissions", UsedIfAny(&UsedSideLists::DenyPermissions));
  WriteList(element, "GrantPermissions", UsedIfAny(&UsedSideLists::GrantPermissions));
}

void CodeObject::WriteLocalLists(const XmlNode& element) const {
  WriteList(element, "TemporaryTables", TempTableDetailsIfAny());
  WriteList(element, "CTEs", CTEDetailsIfAny());
  WriteList(element, "ReferencedSynonyms", RareIfAny(&RareLists::ReferencedSynonyms));
}

void CodeObject::WriteDefinedByLists(const XmlNode& element) const {
  WriteList(element, "DefinedSynonyms", UsedIfAny(&UsedSideLists::DefinedSynonyms));
  WriteList(element, "UsedInReports", UsedIfAny(&UsedSideLists::UsedByReports));
}

}  // namespace fendrake
