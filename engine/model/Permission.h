#pragma once
// One permission (SELECT, EXECUTE, CREATE TABLE, ALL, ...) as granted to or
// denied to a role: the objects it applies to (none for a statement
// permission) and, once the run has linked them, the roles that hold it.
#include <cstdint>
#include <memory>

#include "engine/model/DocumentedObject.h"
#include "engine/model/LinkDetails.h"

namespace fendrake {

class Permission {
 public:
  int32_t IndexKey = 0;
  Text CollectionKey;
  // Upper case, words joined by one blank.
  Text Name;
  Text Description;

  LinkDetailsPtr& Roles() { return EnsureCreated(roles_); }
  LinkDetailsPtr& Objects() { return EnsureCreated(objects_); }
  const LinkDetailsPtr& RolesIfAny() const { return roles_; }
  const LinkDetailsPtr& ObjectsIfAny() const { return objects_; }

  // "name", then the objects and the roles where there are any.
  void AsXML(const XmlNode& element) const;

  // The copy of AddPermission: both lists are shared.
  static std::shared_ptr<Permission> CopyOf(Permission& from);

 private:
  LinkDetailsPtr roles_;
  LinkDetailsPtr objects_;
};

using PermissionPtr = std::shared_ptr<Permission>;

}  // namespace fendrake
