#pragma once
// A database role: its members and the permissions granted to it or denied
// to it, on objects and on statements.
#include <memory>

#include "engine/model/DocumentedObject.h"
#include "engine/model/ObjectTypes.h"
#include "engine/model/Permissions.h"
#include "fendrake/Attributes.h"

namespace fendrake {

class Role : public DocumentedObject {
 public:
  Role() : DocumentedObject(kTypeRole) {}

  // key = member name, value empty
  AttributesPtr& Members() { return EnsureCreated(members_); }
  PermissionsPtr& ObjectGrantPermissions() { return EnsureCreated(objectGrants_); }
  PermissionsPtr& StatementGrantPermissions() { return EnsureCreated(statementGrants_); }
  PermissionsPtr& ObjectDenyPermissions() { return EnsureCreated(objectDenials_); }
  PermissionsPtr& StatementDenyPermissions() { return EnsureCreated(statementDenials_); }

  // Applies the help tags addressed to the object by its name.
  void AddHelp(TextView helpText);

  // The copy of AddRole: members and permission lists are shared; the
  // exclusion, related objects and the XML source start afresh.
  static std::shared_ptr<Role> CopyOf(Role& from);

 protected:
  std::string_view ClassName() const override { return "Role"; }
  void WriteLists(const XmlNode& element) const override;

 private:
  AttributesPtr members_;
  PermissionsPtr objectGrants_;
  PermissionsPtr statementGrants_;
  PermissionsPtr objectDenials_;
  PermissionsPtr statementDenials_;
};

using RolePtr = std::shared_ptr<Role>;

}  // namespace fendrake
