#include "engine/model/Role.h"

#include "engine/model/DetailCopy.h"

namespace fendrake {

std::shared_ptr<Role> Role::CopyOf(Role& from) {
  from.Members();
  from.ObjectGrantPermissions();
  from.StatementGrantPermissions();
  from.ObjectDenyPermissions();
  from.StatementDenyPermissions();
  auto copy = CopyWithoutPageState(from);
  copy->Exclude = false;
  return copy;
}

}  // namespace fendrake
