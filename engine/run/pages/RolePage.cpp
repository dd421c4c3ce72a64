#include "engine/run/pages/RolePage.h"

#include "engine/run/RunContext.h"
#include "engine/run/fragments/RoleHTML.h"
#include "engine/run/pages/PageFrame.h"
#include "fendrake/HTMLGenerator.h"

namespace fendrake {

using platform::T;
using platform::Text;

namespace {

// Position of the kind in the standard section list; its key is "Roles".
constexpr size_t kRoleSectionIndex = 8;

void BuildRolePage(HTMLGenerator& generator, const Text& name, const Text& pageName, Role& role) {
  RunContext& run = generator.Context();
  PagePlaceholders fills;
  FillCommonPlaceholders(generator, fills,
                         {name, role.Description, ObjectTypeText(generator, run.Engine->Formatter().TypeName().Role()),
                          role.PageHeader, run.Model.StandardSectionCaptions[kRoleSectionIndex]});
  fills.Fill(U"##TemplateReferingObjects", HTMLString(generator, role, Text()));
  // The members are part of the permission sections.
  fills.Fill(U"##TemplateMembers", Text());
  FileInContents(generator, T(kStandardSectionKeys[kRoleSectionIndex]), name, pageName, role);
  PageMenu menu;
  menu.Name = name;
  menu.AppliesTo = AppliesToListing(generator, name, name);
  menu.PageName = pageName;
  menu.ShowSource = !role.Source.empty();
  FinishObjectPage(generator, run.Templates.Role, fills, menu, false);
}

}  // namespace

void WriteRoleHTML(HTMLGenerator& generator, const Text& name, const Text& pageName, bool, Role& role) {
  if (name.empty()) return;
  BuildPageGuarded(generator, PageFailure("WriteRoleHTML", U"Role", name, role.HTMLFileName()),
                   [&] { BuildRolePage(generator, name, pageName, role); });
}

}  // namespace fendrake
