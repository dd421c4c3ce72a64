/*
 * Manages the lists a code object carries: most are made when first read, let go when empty or no
 * longer needed, and written to XML from whatever is there. Many sit in two side blocks, rare_ and
 * used_, while data sources, result sets and parameters hang on the object itself. A sharing copy
 * first makes the missing lists, so that both objects hold the same ones afterwards. The writing
 * methods use the forms that create nothing, so output does not bring back released lists.
 */
#include "engine/model/CodeObject.h"

#include "engine/model/ViewDetails.h"
#include "engine/model/modXMLHelper.h"

namespace fendrake {

using platform::T;

// Returns the slot itself, so a caller can also put a list there. With execsCreatedOnRead_ off a
// missing list stays null, and callers must be ready for that.
AttributesPtr& CodeObject::Execs() {
  AttributesPtr& execs = rare_.Get().Execs;
  if (execsCreatedOnRead_) EnsureCreated(execs);
  return execs;
}

ViewDetailsPtr& CodeObject::CTEDetails() { return EnsureCreated(rare_.Get().CTEDetails); }

void CodeObject::CreateSharedLists() {
  // Calling the accessor is enough: the read creates the list, and the returned reference is
  // dropped.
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
    // An empty list goes only where the next read would make it again; otherwise Execs would turn
    // from empty to null.
    if (execsCreatedOnRead_) ReleaseIfEmpty(rare->Execs);
    // The block itself goes once the lists named here are gone. A list added to the block belongs
    // in this call too, or it could be lost with the block.
    rare_.ResetWhenAllEmpty(&RareLists::Execs, &RareLists::RaiseErrors, &RareLists::CalledProcedures,
                            &RareLists::CalledFunctions, &RareLists::DataModifications, &RareLists::TempTableDetails,
                            &RareLists::CTEDetails, &RareLists::ReferencedSynonyms);
  }
  if (UsedSideLists* used = used_.IfAny()) {
    for (LinkDetailsPtr* list :
         {&used->DataSourceIn, &used->DataModifiedBy, &used->UsedByReports, &used->DefinedSynonyms,
          &used->CallingProcedures, &used->CallingTriggers, &used->CallingGenerics, &used->CallingFunctions,
          &used->CallingViews}) {
      ReleaseIfEmpty(*list);
    }
    ReleaseIfEmpty(used->GrantPermissions);
    ReleaseIfEmpty(used->DenyPermissions);
    used_.ResetWhenAllEmpty(&UsedSideLists::GrantPermissions, &UsedSideLists::DenyPermissions,
                            &UsedSideLists::DataSourceIn, &UsedSideLists::DataModifiedBy, &UsedSideLists::UsedByReports,
                            &UsedSideLists::DefinedSynonyms, &UsedSideLists::CallingProcedures,
                            &UsedSideLists::CallingTriggers, &UsedSideLists::CallingGenerics,
                            &UsedSideLists::CallingFunctions, &UsedSideLists::CallingViews);
  }
  if (resultSets_) {
    // Each result set sheds its own empty lists; the set stays in the collection, which is
    // released below only when it holds no sets.
    for (const ResultSetPtr& set : *resultSets_) set->ReleaseEmptyLists();
  }
  ReleaseIfEmpty(resultSets_);
  ReleaseIfEmpty(parameterDetails_);
}

// Lets go of what the object's own pages show. The lists in used_ stay, as they are not touched
// here.
void CodeObject::ReleaseOwnPageLists() {
  // Kept before the result sets go, so that the answer outlives them.
  returnedRows_ = ReturnsRows();
  resultSets_.reset();
  dataSources_.reset();
  parameterDetails_.reset();
  // A list the parser handed over stays; the others all go.
  AttributesPtr handedOver = execsCreatedOnRead_ ? nullptr : ExecsIfAny();
  rare_.Reset();
  // The reset above clears the whole block, so the saved list goes into a new one; with nothing
  // saved, no block is made.
  if (handedOver) rare_.Get().Execs = std::move(handedOver);
}

// Applies one fate to the object's XML source and to those of its temporary tables and CTEs,
// without creating either list.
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
  // A new list instead of clearing the old one, which the object this was copied from may still
  // hold.
  SeeAlsoList() = std::make_shared<Attributes>();
  XMLSource.clear();
  UsedSideLists* used = used_.IfAny();
  if (permissions == CopiedPermissions::Dropped && used) {
    used->GrantPermissions.reset();
    used->DenyPermissions.reset();
  }
}

void CodeObject::TakeSharingCopyOf(CodeObject& from, CopiedPermissions permissions) {
  // Must come before the assignment, which copies list pointers. If CallingViews were still
  // missing in both, each object would later make its own, and a view added to one would not show
  // in the other.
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

// Both lists come from used_; without that block the writer is handed an empty pointer and no
// block is made.
void CodeObject::WriteUserLists(const XmlNode& element) const {
  WriteList(element, "DataSourceIn", used_.MemberIfAny(&UsedSideLists::DataSourceIn));
  WriteList(element, "ModifiedBy", used_.MemberIfAny(&UsedSideLists::DataModifiedBy));
}

void CodeObject::WriteDataLists(const XmlNode& element) const {
  WriteList(element, "DataSourcesFor", dataSources_);
  WriteList(element, "ModifiesDataIn", DataModificationsIfAny());
}

void CodeObject::WritePermissionLists(const XmlNode& element) const {
  WriteList(element, "DenyPermissions", used_.MemberIfAny(&UsedSideLists::DenyPermissions));
  WriteList(element, "GrantPermissions", used_.MemberIfAny(&UsedSideLists::GrantPermissions));
}

void CodeObject::WriteLocalLists(const XmlNode& element) const {
  WriteList(element, "TemporaryTables", TempTableDetailsIfAny());
  WriteList(element, "CTEs", CTEDetailsIfAny());
  WriteList(element, "ReferencedSynonyms", rare_.MemberIfAny(&RareLists::ReferencedSynonyms));
}

void CodeObject::WriteDefinedByLists(const XmlNode& element) const {
  WriteList(element, "DefinedSynonyms", used_.MemberIfAny(&UsedSideLists::DefinedSynonyms));
  WriteList(element, "UsedInReports", used_.MemberIfAny(&UsedSideLists::UsedByReports));
}

}  // namespace fendrake
