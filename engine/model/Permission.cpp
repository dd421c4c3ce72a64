#include "engine/model/Permission.h"

namespace fendrake {

std::shared_ptr<Permission> Permission::CopyOf(Permission& from) {
  from.Roles();
  from.Objects();
  return std::make_shared<Permission>(from);
}

}  // namespace fendrake
