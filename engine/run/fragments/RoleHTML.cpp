#include "engine/run/fragments/RoleHTML.h"

#include "engine/model/Role.h"
#include "engine/run/RunContext.h"
#include "engine/run/fragments/PermissionsHTML.h"
#include "engine/support/HTMLText.h"
#include "engine/support/modErrorHandler.h"
#include "fendrake/HTMLGenerator.h"

namespace fendrake {

using platform::Text;
using platform::TextView;

namespace {

bool HasPermissions(Role& role) {
  return role.StatementGrantPermissions()->Count() > 0 || role.StatementDenyPermissions()->Count() > 0 ||
         role.ObjectDenyPermissions()->Count() > 0 || role.ObjectGrantPermissions()->Count() > 0;
}

Text PermissionSections(HTMLGenerator& generator, Role& role, const vossary::Role& captions) {
  Text out;
  if (!role.Description.empty()) {
    out = U"<blockquote class='clsObjectDescription'>" + DescriptionHTML(role.Description) + U"</blockquote>";
  }
  out += HTMLString(generator, *role.StatementGrantPermissions(), captions.AllowedStatement(), false, false);
  out += HTMLString(generator, *role.StatementDenyPermissions(), captions.DeniedStatement(), false, false);
  out += HTMLString(generator, *role.ObjectGrantPermissions(), captions.AllowedObject(), true, false);
  out += HTMLString(generator, *role.ObjectDenyPermissions(), captions.DeniedObject(), true, false);
  return out;
}

}  // namespace

Text HTMLString(HTMLGenerator& generator, Role& role, TextView) {
  return Guarded("Role", "HTMLString", [&] {
    const vossary::Role& captions = generator.Context().Engine->Formatter().Role();
    Text out;
    if (HasPermissions(role)) out = PermissionSections(generator, role, captions);
    const AttributesPtr& members = role.Members();
    if (members->Count() > 0) {
      captions.Header(out, U"");
      for (const AttributeItemPtr& member : members->Items()) captions.Row(HTMLName(member->Key), out);
      captions.Footer(out);
    }
    return out;
  });
}

}  // namespace fendrake
