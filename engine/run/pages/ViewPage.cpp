/*
 * Builds the page of a view or common table expression and then has the pages of its owned objects
 * written. WriteViewHTML turns away an empty name and, under a guard, bundles the arguments with
 * the derived owner and self link into a ViewPage that the helpers share. BuildViewPage fills the
 * view's own parts first, because whether result sets were found decides how the object is grouped
 * in the contents. Common texts, filing, menu and properties follow. FinishObjectPage must come
 * after all the fills, and the owned pages come last.
 */
#include "engine/run/pages/ViewPage.h"

#include <vector>

#include "engine/model/ObjectTypes.h"
#include "engine/run/RunContext.h"
#include "engine/run/fragments/ErrorDetailsHTML.h"
#include "engine/run/fragments/ResultSetsHTML.h"
#include "engine/run/linking/ObjectLookups.h"
#include "engine/run/pages/DataAccessSections.h"
#include "engine/run/pages/PageFrame.h"
#include "engine/support/EngineDialect.h"
#include "engine/support/modErrorHandler.h"
#include "fendrake/HTMLGenerator.h"

namespace fendrake {

using platform::T;
using platform::Text;
using platform::TextView;

namespace {

// Position of the kind in the standard section list; its key is "Views".
constexpr size_t kViewSectionIndex = 5;

// Carries what the helpers need for one page. The reference members borrow from the caller and
// must outlive the struct; Owner and Self are held by the struct itself. It is filled by position
// in WriteViewHTML, so reordering the members means reordering that list too.
struct ViewPage {
  HTMLGenerator& Generator;
  vossary::General& Formatter;
  const Text& Name;
  const Text& PageName;
  ViewDetail& View;
  Text Owner;
  LinkDetailsPtr Self;
};

// Returns null when there is no self link. The pointer is borrowed from page.Self and stays usable
// only while that list keeps the entry.
const LinkDetail* SelfOf(const ViewPage& page) {
  return page.Self->Count() > 0 ? page.Self->begin()->get() : nullptr;
}

// The section tells the result set code whose columns it is rendering: the kind of object, its
// owner, its own link, and the temporary tables and expressions that belong to it, against which
// local sources can be resolved.
PageFragment ResultSetsOf(ViewPage& page) {
  ResultSetSection section;
  section.ObjectType = page.View.ObjectType;
  section.Owner = page.Owner;
  section.Self = SelfOf(page);
  section.OwnTables = page.View.TableDetails().get();
  section.OwnCTEs = page.View.CTEDetails().get();
  return ResultSetsFragment(page.Generator, *page.View.ResultSets(), section);
}

// Two texts share one placeholder: the data activity comes first and the synonyms defined in the
// code are appended to it.
Text DataManipulationHTML(ViewPage& page) {
  ViewDetail& view = page.View;
  return WriteDataSourceActivity(page.Generator, *view.DataModifications(), *view.DataSources(), page.Owner, U"",
                                 view.TableDetails().get(), view.CTEDetails().get()) +
         LinkListSection(page.Generator, *view.DefinedSynonyms(), page.Formatter.DefinedSynonyms());
}

// The view's own parts; whether there are result sets comes back for the
// contents filing.
bool FillParts(ViewPage& page, PagePlaceholders& fills) {
  ViewDetail& view = page.View;
  HTMLGenerator& generator = page.Generator;
  vossary::General& formatter = page.Formatter;
  auto& names = formatter.TypeName();
  PageFragment resultSets = ResultSetsOf(page);
  // Emptiness has to be read before the fragment is moved into the fills further down, because a
  // moved-from fragment can no longer be relied on to answer.
  const bool hasResultSets = !resultSets.Empty();
  fills.Fill(U"##TemplatePermissions", PermissionsSection(generator, *view.GrantPermissions(), *view.DenyPermissions()));
  // A view has no content for these three placeholders, so each gets an explicit empty text.
  fills.Fill(U"##TemplateParameters", Text());
  fills.Fill(U"##TemplateParameterDescription", Text());
  fills.Fill(U"##TemplateReturnValues", Text());
  fills.FillFragment(U"##TemplateResultSet", std::move(resultSets));
  fills.Fill(U"##TemplateProcs", LinkListSection(generator, *view.CalledProcedures(), formatter.CalledProcedures()));
  fills.Fill(U"##TemplateErrors", HTMLString(generator, *view.RaiseErrors(), U""));
  fills.Fill(U"##TemplateIndexDescription", LinkListSection(generator, *view.Indicies(), names.Indices()));
  fills.Fill(U"##TemplateTriggerDescription", LinkListSection(generator, *view.Triggers(), names.Triggers()));
  fills.Fill(U"##TemplateDataManipulation", DataManipulationHTML(page));
  fills.Fill(U"##TemplateFunctions", LinkListSection(generator, *view.CalledFunctions(), formatter.CalledFunctions()));
  fills.Fill(U"##TemplateDataSource", AccessedAndModifiedBy(generator, *view.DataSourceIn(), *view.DataModifiedBy()));
  return hasResultSets;
}

// Pairs a condition with the name of the contents group it leads to; the name is a string literal
// that needs no freeing.
struct Category {
  bool Applies;
  const char* Name;
};

// The groups below "Views" that describe the object. A view that returns
// columns counts as described without a group of its own.
std::vector<Text> ViewGroups(const ViewDetail& view, bool returnsColumns) {
  const Text section = T(kStandardSectionKeys[kViewSectionIndex]);
  const Category categories[] = {{view.Encrypted, "Encrypted"},
                                 {view.Transactional, "Transactional"},
                                 {view.UsesCursors, "Cursors"},
                                 {view.Executes, "Executes procedures"},
                                 {view.DynamicContent, "Dynamic content"},
                                 {view.Materialized, "Materialized"}};
  std::vector<Text> groups;
  for (const Category& category : categories) {
    if (category.Applies) groups.push_back(section + T("__") + T(category.Name));
  }
  // A plain view with columns is filed under "Views" alone, while one without columns gets
  // "Views__Uncategorized" as well. The check comes before the two additions below, which would
  // otherwise keep the list from being empty.
  if (groups.empty() && !returnsColumns) groups.push_back(section + T("__Uncategorized"));
  // Being a table expression does not count as a description, so an expression without flags or
  // columns appears under both "Views__Uncategorized" and "Views__Table expressions".
  if (view.ObjectType == kTypeCTE) groups.push_back(section + T("__Table expressions"));
  groups.push_back(section);
  return groups;
}

// The last argument is false for Firebird and true for every other dialect. Materialized is not
// passed here; it only affects the contents groups.
void FillProperties(ViewPage& page, PagePlaceholders& fills) {
  const ViewDetail& view = page.View;
  fills.Fill(U"##TemplateProperties",
             page.Formatter.Properties().TSQLView(view.Transactional, view.UsesCursors, view.Executes,
                                                  view.DynamicContent, view.Encrypted,
                                                  EngineDialect() != kDialectFirebird));
}

void BuildViewPage(ViewPage& page, bool overrideFlag, bool fileInContents) {
  HTMLGenerator& generator = page.Generator;
  RunContext& run = generator.Context();
  ViewDetail& view = page.View;
  const Text sectionKey = T(kStandardSectionKeys[kViewSectionIndex]);
  auto& names = page.Formatter.TypeName();
  PagePlaceholders fills;
  const bool hasResultSets = FillParts(page, fills);
  FillCommonPlaceholders(generator, fills,
                         {page.Name, view.Description,
                          ObjectTypeText(generator, view.ObjectType == kTypeView ? names.View() : names.CTE()),
                          view.PageHeader, run.Model.StandardSectionCaptions[kViewSectionIndex]});
  if (fileInContents) {
    for (const Text& group : ViewGroups(view, hasResultSets)) {
      FileInContents(generator, group, page.Name, page.PageName, view);
    }
  }
  PageMenu menu;
  menu.Name = page.Name;
  menu.AppliesTo = AppliesToListing(generator, page.Name, page.Name);
  // The caller's fileInContents is passed on, so the example topic gets the same filing choice as
  // the page itself.
  menu.Example = ExamplePageTopic(generator, page.Name, page.PageName, sectionKey, view, fileInContents);
  menu.SeeAlso = SeeAlsoTopics(view.SeeAlsoListIfAny().get());
  menu.PageName = page.PageName;
  // An encrypted view does not offer its source, even when HasSource reports one.
  menu.ShowSource = view.HasSource() && !view.Encrypted;
  // This is the last fill and must stay ahead of FinishObjectPage, which takes the collected
  // placeholders.
  FillProperties(page, fills);
  FinishObjectPage(generator, run.Templates.View, fills, menu, overrideFlag, OwnerPageTiming(view));
  // A CTE's nested expressions follow their parent's page.
  WriteOwnedObjectPages(generator, view, page.Formatter.UsedInView(), page.Name);
}

}  // namespace

void WriteViewHTML(HTMLGenerator& generator, const Text& name, const Text& pageName, bool overrideFlag,
                   ViewDetail& view, bool fileInContents) {
  if (name.empty()) return;
  // Building the ViewPage inside the guarded function means that a failure while finding the owner
  // or the self link is reported like any other failure of the page.
  BuildPageGuarded(generator, PageFailure("WriteViewHTML", U"View", name, view.HTMLFileName()), [&] {
    ViewPage page{generator,
                  generator.Context().Engine->Formatter(),
                  name,
                  pageName,
                  view,
                  GetObjectOwner(generator, name),
                  SelfLink(generator, name, view.Description, view.IndexKeyString())};
    BuildViewPage(page, overrideFlag, fileInContents);
  });
}

}  // namespace fendrake
