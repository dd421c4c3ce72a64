/*
 * Builds a table's page by gathering placeholder texts and menu entries and handing both to the
 * shared page frame with the table template. WriteTableHTML turns away an empty name and runs
 * BuildTablePage under a guard that holds the failure details. The self link is made first,
 * because FillParts passes it on to the column layout. The common placeholders, the optional
 * contents filing and the menu follow, and FinishObjectPage comes last because it consumes what
 * the earlier steps collected.
 */
#include "engine/run/pages/TablePage.h"

#include "engine/model/ObjectTypes.h"
#include "engine/run/RunContext.h"
#include "engine/run/fragments/TableDetailHTML.h"
#include "engine/run/linking/ObjectLookups.h"
#include "engine/run/pages/PageFrame.h"
#include "engine/support/modErrorHandler.h"
#include "fendrake/HTMLGenerator.h"

namespace fendrake {

using platform::T;
using platform::Text;
using platform::TextView;

namespace {

// Position of the kind in the standard section list; its key is "Tables".
constexpr size_t kTableSectionIndex = 7;

// The contents group of each locality under "Tables".
TextView LocalityGroup(int32_t locality) {
  // The part before the double underscore repeats the section key and the rest names the group. An
  // unlisted locality gives an empty view, which BuildTablePage reads as "no group".
  switch (locality) {
    case kLocalityPermanent:
      return U"Tables__User";
    case kLocalityLocalTemporary:
      return U"Tables__Session temporary";
    case kLocalityGlobalTemporary:
      return U"Tables__Global temporary";
    case kLocalityTableVariable:
      return U"Tables__Table variables";
    default:
      return {};
  }
}

void FillParts(HTMLGenerator& generator, PagePlaceholders& fills, TableDetail& table, const LinkDetailPtr& self) {
  RunContext& run = generator.Context();
  vossary::General& formatter = run.Engine->Formatter();
  auto& names = formatter.TypeName();
  fills.Fill(U"##TemplatePermissions",
             PermissionsSection(generator, *table.GrantPermissions(), *table.DenyPermissions()));
  // self may be null here, in which case the layout receives a null pointer in place of the
  // table's own link.
  fills.Fill(U"##TemplateColumnDescription",
             ColumnHTMLLayout(generator, table, &run.Engine->UDTs(), self.get(), kTypeTable));
  fills.Fill(U"##TemplateConstraintDescription",
             ConstraintHTMLLayout(generator, table, run.Model.Current.DocumentedTables.get()));
  fills.Fill(U"##TemplateIndexDescription", LinkListSection(generator, *table.Indicies(), names.Indices()));
  fills.Fill(U"##TemplateTriggerDescription", LinkListSection(generator, *table.Triggers(), names.Triggers()));
  fills.Fill(U"##TemplateReferencedDescription",
             LinkListSection(generator, *table.ReferingTable(), formatter.LinkedTables()));
  fills.Fill(U"##TemplateDataSource", AccessedAndModifiedBy(generator, *table.DataSourceIn(), *table.DataModifiedBy()));
}

void BuildTablePage(HTMLGenerator& generator, const Text& name, const Text& pageName, bool overrideFlag,
                    TableDetail& table, bool fileInContents) {
  RunContext& run = generator.Context();
  const Text sectionKey = T(kStandardSectionKeys[kTableSectionIndex]);
  const LinkDetailsPtr self = SelfLink(generator, name, table.Description, table.IndexKeyString());
  PagePlaceholders fills;
  // The count is checked before begin() is dereferenced, so an empty list becomes a null link.
  FillParts(generator, fills, table, self->Count() > 0 ? *self->begin() : nullptr);
  FillCommonPlaceholders(
      generator, fills,
      {name, table.Description, ObjectTypeText(generator, run.Engine->Formatter().TypeName().Table()), table.PageHeader,
       run.Model.StandardSectionCaptions[kTableSectionIndex]});
  if (fileInContents) {
    // The locality group comes on top of the section entry below: a permanent table is filed under
    // "Tables__User" and then "Tables", while one of unlisted locality is filed under "Tables"
    // alone.
    if (const TextView group = LocalityGroup(table.Locality); !group.empty()) {
      FileInContents(generator, group, name, pageName, table);
    }
    FileInContents(generator, sectionKey, name, pageName, table);
  }
  PageMenu menu;
  menu.Name = name;
  menu.AppliesTo = AppliesToListing(generator, name, name);
  menu.Example = ExamplePageTopic(generator, name, pageName, sectionKey, table, fileInContents);
  menu.SeeAlso = SeeAlsoTopics(table.SeeAlsoListIfAny().get());
  menu.PageName = pageName;
  menu.ShowSource = table.HasSource();
  FinishObjectPage(generator, run.Templates.Table, fills, menu, overrideFlag);
}

}  // namespace

void WriteTableHTML(HTMLGenerator& generator, const Text& name, const Text& pageName, bool overrideFlag,
                    TableDetail& table, bool fileInContents) {
  if (name.empty()) return;
  // The failure details are put together before the build starts, with the file name taken from
  // the table itself and not from pageName.
  BuildPageGuarded(generator, PageFailure("WriteTableHTML", U"Table", name, table.HTMLFileName()),
                   [&] { BuildTablePage(generator, name, pageName, overrideFlag, table, fileInContents); });
}

}  // namespace fendrake
