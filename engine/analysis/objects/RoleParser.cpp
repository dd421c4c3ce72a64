// ProcessRoles: the roles, role members and permissions of a batch go to
// the run's roles (the reading itself is the model's).
#include "engine/analysis/objects/ObjectParsers.h"

namespace fendrake {

void ProcessRoles(const ParseContext& ctx, TextView code, TextView batch, TextView comments) {
  if (!ctx.Roles || !*ctx.Roles) return;
  (*ctx.Roles)->ProcessRoles(code, batch, comments, ctx.CurrentFileName());
}

}  // namespace fendrake
