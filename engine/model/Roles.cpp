/*
 * Adds a role through AddWith, whose callback takes the name AddWith hands it.
 */
#include "engine/model/Roles.h"

namespace fendrake {

RolePtr Roles::Add(TextView name, TextView description) {
  return AddWith(name, [&](Role& role, const Text& exactName) {
    role.Name = exactName;
    role.Description = Text(description);
  });
}

}  // namespace fendrake
