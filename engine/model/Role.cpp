/*
 * Writes a role's members and permissions as XML, makes copies that share those lists with the
 * original, and applies help text to the role.
 */
#include "engine/model/Role.h"

#include "engine/model/DetailCopy.h"
#include "engine/model/HelpSteps.h"
#include "engine/support/modErrorHandler.h"

namespace fendrake {

void Role::WriteLists(const XmlNode& element) const {
  using platform::T;
  if (members_ && members_->Count() > 0) {
    const XmlNode members = AddElement(element, T("Members"));
    for (const AttributeItemPtr& member : members_->Items()) {
      const XmlNode node = AddElement(members, T("Member"));
      node.setAttribute(T("name"), member->Key);
      node.setAttribute(T("IndexKey"), member->Value);
    }
  }
  WriteList(element, "StatementGrantPermissions", statementGrants_);
  WriteList(element, "ObjectGrantPermissions", objectGrants_);
  WriteList(element, "StatementDenyPermissions", statementDenials_);
  WriteList(element, "ObjectDenyPermissions", objectDenials_);
}

std::shared_ptr<Role> Role::CopyOf(Role& from) {
  // Each getter creates its list when there is none yet. Copying a null pointer instead would let
  // the two roles later make separate lists, and additions to one would not show in the other.
  from.Members();
  from.ObjectGrantPermissions();
  from.StatementGrantPermissions();
  from.ObjectDenyPermissions();
  from.StatementDenyPermissions();
  auto copy = CopyWithoutPageState(from);
  // The copy starts out included even when the original is excluded.
  copy->Exclude = false;
  return copy;
}

void Role::AddHelp(TextView helpText) {
  Guarded("Role", "AddHelp", [&] { ApplyObjectHelp(*this, HelpSteps{"RLD", false, false}, helpText); });
}

}  // namespace fendrake
