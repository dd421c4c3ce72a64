#include "engine/run/fragments/PermissionsHTML.h"

#include "engine/model/Permissions.h"
#include "engine/run/fragments/LinkDetailsHTML.h"
#include "engine/run/RunContext.h"
#include "engine/support/HTMLText.h"
#include "engine/support/SafeText.h"
#include "engine/support/modErrorHandler.h"
#include "fendrake/HTMLGenerator.h"

namespace fendrake {

using platform::T;
using platform::Text;
using platform::TextView;

namespace {

void AppendStatementTable(Text& out, vossary::Permission& format, const Permissions& permissions) {
  out += format.Header(U"", permissions.PaginationClass);
  for (const auto& permission : permissions) {
    format.Row(HTMLName(permission->Name), permission->Description, out);
  }
  out += format.BlockFooter();
}

// One permission with the objects it covers or the roles that hold it.
void AppendPermissionBlock(HTMLGenerator& generator, Text& out, Permission& permission, TextView sectionCaption,
                           bool objectView) {
  vossary::General& formatter = generator.Context().Engine->Formatter();
  formatter.Permission().ObjectDescription(out, permission.Description);
  // The caption is HTML already; only its quotes could end the attribute.
  out += T("<blockquote><table width='90%' border='0' cellpadding='0' cellspacing='0' summary='") +
         EscapeQuotes(sectionCaption) + T("'><tr><td>");
  LinkDetails& list = objectView ? *permission.Objects() : *permission.Roles();
  out += HTMLString(generator, list, HTMLName(permission.Name), formatter.TypeName().ObjectName(), true);
  out += T("</td></tr></table></blockquote>");
}

}  // namespace

Text HTMLString(HTMLGenerator& generator, Permissions& permissions, TextView sectionCaption, bool objectView,
                bool roleView) {
  return Guarded("Permissions", "HTMLString", [&] {
    Text out;
    if (permissions.Count() == 0) return out;
    vossary::Permission& format = generator.Context().Engine->Formatter().Permission();
    out = format.Title(sectionCaption, permissions.PaginationClass);
    if (!objectView && !roleView) {
      AppendStatementTable(out, format, permissions);
      return out;
    }
    for (const auto& permission : permissions) {
      AppendPermissionBlock(generator, out, *permission, sectionCaption, objectView);
    }
    return out;
  });
}

}  // namespace fendrake
