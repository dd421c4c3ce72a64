/*
 * Adds permissions by name, storing name and description untrimmed, so callers must pass them in
 * final form.
 */
#include "engine/model/Permissions.h"

namespace fendrake {

PermissionPtr Permissions::Add(TextView name, TextView description) {
  return AddWith(name, [&](Permission& permission, const Text& exactName) {
    permission.Name = exactName;
    permission.Description = Text(description);
  });
}

}  // namespace fendrake
