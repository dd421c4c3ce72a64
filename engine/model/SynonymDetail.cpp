/*
 * Renders a synonym as a link and as XML, applies its help and copies it. The linking step has to
 * fill in the base object's key, type and description before the output can show them. The user
 * and permission lists are created on first access, which CopyOf relies on to share them and AsXML
 * avoids by reading the fields directly.
 */
#include "engine/model/SynonymDetail.h"

#include "engine/model/DetailCopy.h"
#include "engine/model/HelpSteps.h"
#include "engine/model/XMLPartWriter.h"
#include "engine/support/HTMLText.h"
#include "engine/support/modErrorHandler.h"

namespace fendrake {

Text SynonymDetail::BaseObjectHRef() const {
  // An empty key means the base is not linked, so there is no page to point at: an unlinked
  // dbo.Orders goes through HTMLName alone, while a linked one gets its page's file name from the
  // key.
  if (BaseObjectIndexKey.empty()) return HTMLName(BaseObject);
  return PageLink(HRefForm::ClassLink, PageFileName(BaseObjectIndexKey), BaseObject);
}

void SynonymDetail::AsXML(const XmlNode& element) const {
  using platform::T;
  Guarded("SynonymDetail", "AsXML", [&] {
    element.setAttribute(T("name"), Name);
    element.setAttribute(T("override"), XMLBoolean(Override));
    element.setAttribute(T("file"), SourceFilename);
    element.setAttribute(T("ObjectType"), platform::ToText(ObjectType));
    element.setAttribute(T("icon"), platform::ToText(IconIndex));
    element.setAttribute(T("IndexKey"), IndexKeyString());
    const XmlNode base = AddElement(element, T("BaseObject"));
    base.setAttribute(T("name"), BaseObject);
    base.setAttribute(T("ObjectType"), platform::ToText(BaseObjectType));
    base.setAttribute(T("IndexKey"), BaseObjectIndexKey);
    AddElement(base, T("Description"), BaseObjectDescription);
    if (!XMLSource.empty()) AddHeldTextElement(element, T("Source"), XMLSource);
    if (!PageHeader.empty()) AddElement(element, T("Header"), PageHeader);
    if (!Example.empty()) AddElement(element, T("Example"), Example);
    AddElement(element, T("Description"), Description);
    // These are the fields, not the accessors, which are non-const and would create a list just by
    // being asked for it.
    WriteList(element, "ReferencingProcedures", referencingProcedures_);
    WriteList(element, "ReferencingViews", referencingViews_);
    WriteList(element, "ReferencingFunctions", referencingFunctions_);
    WriteList(element, "ReferencingTriggers", referencingTriggers_);
    WriteList(element, "ReferencingGenerics", referencingGenerics_);
    WriteList(element, "ReferencingCTEs", referencingCTEs_);
    WriteList(element, "DataSourceIn", dataSourceIn_);
    WriteList(element, "ModifiedBy", dataModifiedBy_);
    WriteList(element, "DenyPermissions", denyPermissions_);
    WriteList(element, "GrantPermissions", grantPermissions_);
    WriteRelatedObjects(element);
    WriteList(element, "UsedInReports", usedByReports_);
  });
}

std::shared_ptr<SynonymDetail> SynonymDetail::CopyOf(SynonymDetail& from) {
  // Each accessor is called only for its side effect of creating the list in the original. A list
  // still null at the copy would be created separately on each side later, and users added to one
  // would not show in the other.
  for (auto list : {&SynonymDetail::ReferencingProcedures, &SynonymDetail::ReferencingViews,
                    &SynonymDetail::ReferencingTriggers, &SynonymDetail::ReferencingFunctions,
                    &SynonymDetail::ReferencingGenerics, &SynonymDetail::ReferencingCTEs,
                    &SynonymDetail::DataSourceIn, &SynonymDetail::DataModifiedBy, &SynonymDetail::UsedByReports}) {
    (from.*list)();
  }
  // Called apart from the loop because their return type is PermissionsPtr&, and a braced list of
  // member pointers needs a single type.
  from.GrantPermissions();
  from.DenyPermissions();
  return CopyWithoutPageState(from);
}

void SynonymDetail::AddHelp(TextView helpText) {
  Guarded("SynonymDetail", "AddHelp", [&] { ApplyObjectHelp(*this, HelpSteps{"SYND", true, true}, helpText); });
}

}  // namespace fendrake
