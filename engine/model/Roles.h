#pragma once
// The database roles of a run, filled batch by batch by ProcessRoles from
// role creation, role membership and GRANT / DENY statements.
#include <memory>
#include <string_view>

#include "engine/model/ExactNameKeys.h"
#include "engine/model/KeyedCollection.h"
#include "engine/model/Role.h"

namespace fendrake {

struct RolesPolicy : ExactNameKeys<KeyedDefaults<Role>> {
  static constexpr bool kOwnerRetry = true;
  static constexpr std::string_view kClassName = "Roles";
  static constexpr std::string_view kCopyOperation = "AddRole";
  static constexpr std::string_view kElementName = "Role";
  static MemberPtr Copy(Role& from) { return Role::CopyOf(from); }
};

class Roles : public KeyedCollection<Role, RolesPolicy> {
 public:
  // Name and description are stored as given.
  RolePtr Add(TextView name, TextView description);
  RolePtr AddRole(const RolePtr& input) { return AddCopy(input); }

  // Scans one batch in the engine dialect. code: the batch without its
  // comments (what is scanned); source: the batch as written (recorded on
  // every role it mentions); comments: its help text.
  void ProcessRoles(TextView code, TextView source, TextView comments, TextView fileName);
};

using RolesPtr = std::shared_ptr<Roles>;

// The statement that creates a role in the dialect (CREATE ROLE, sp_addrole),
// and the sp_addrolemember call, which creates the role it names when none
// exists; each ends where the role's name begins.
Text RolePattern(int32_t dialect);
inline constexpr TextView kRoleMemberPattern = U"\\bexec(ute)?\\s+sp_addrolemember\\s+";

}  // namespace fendrake
