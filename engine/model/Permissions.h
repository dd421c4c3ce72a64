#pragma once
// The permissions of one list: a role's object or statement grants or
// denials, or the grants and denials on one object.
#include <memory>
#include <string_view>

#include "engine/model/ExactNameKeys.h"
#include "engine/model/KeyedCollection.h"
#include "engine/model/Permission.h"

namespace fendrake {

struct PermissionsPolicy : ExactNameKeys<KeyedDefaults<Permission>> {
  static constexpr bool kOwnerRetry = true;
  static constexpr std::string_view kClassName = "Permissions";
  static constexpr std::string_view kCopyOperation = "AddPermission";
  static constexpr std::string_view kElementName = "Permission";
  static MemberPtr Copy(Permission& from) { return Permission::CopyOf(from); }
};

class Permissions : public KeyedCollection<Permission, PermissionsPolicy> {
 public:
  // Name and description are stored as given.
  PermissionPtr Add(TextView name, TextView description);
  PermissionPtr AddPermission(const PermissionPtr& input) { return AddCopy(input); }

  // Handed unchanged to the formatter by the page writer.
  Text PaginationClass;
};

using PermissionsPtr = std::shared_ptr<Permissions>;

}  // namespace fendrake
