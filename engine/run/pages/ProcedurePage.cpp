/*
 * Builds and writes the page of one stored procedure or generic batch. WriteProcHTML sets up the
 * failure handling and gathers the shared inputs in a ProcPage, which BuildProcPage passes through
 * the steps. The order of those steps matters: the fragments come first, because whether there are
 * result sets decides the contents filing, and the filing precedes the applies-to listing, which
 * reads the groups just filed. The page is then finished, and the pages of the objects the
 * procedure owns follow last.
 */
#include "engine/run/pages/ProcedurePage.h"

#include "engine/model/ObjectTypes.h"
#include "engine/run/pages/DataAccessSections.h"
#include "engine/run/fragments/ErrorDetailsHTML.h"
#include "engine/run/linking/ObjectLookups.h"
#include "engine/run/pages/PageFrame.h"
#include "engine/run/output/PageNames.h"
#include "engine/run/fragments/ParameterDetailsHTML.h"
#include "engine/run/pages/ProcedureFiling.h"
#include "engine/run/fragments/ResultSetsHTML.h"
#include "engine/run/RunContext.h"
#include "engine/support/EngineDialect.h"
#include "engine/support/modErrorHandler.h"
#include "fendrake/HTMLGenerator.h"

namespace fendrake {

using platform::T;
using platform::Text;

namespace {

// Compared with EngineDialect() to leave encryption out of the properties for this dialect.
constexpr int32_t kDialectFirebird = 2;
// Positions of the two kinds in the standard section list.
constexpr size_t kProcedureSectionIndex = 0;
// Both positions index the section keys and the section captions alike, so those two lists must
// keep the same order.
constexpr size_t kGenericSectionIndex = 1;

// Anything that is not a generic batch is treated as a stored procedure, in its section, its type
// line and its properties.
bool IsGeneric(const ProcDetail& proc) { return proc.ObjectType == kTypeGenericBatch; }

size_t SectionIndex(const ProcDetail& proc) {
  return IsGeneric(proc) ? kGenericSectionIndex : kProcedureSectionIndex;
}

// What the page builder works with besides the procedure itself.
struct ProcPage {
  // The reference members belong to the caller, so a ProcPage must not outlive the WriteProcHTML
  // call that made it; only the section texts, the owner and the self link are its own.
  HTMLGenerator& Generator;
  RunContext& Run;
  vossary::General& Formatter;
  const Text& Name;
  const Text& PageName;
  // Not const, because building the page can change the procedure's lists, for example by sorting
  // its return values.
  ProcDetail& Proc;
  // The contents groups are keyed by the section key; the display text a
  // layout may give the section is only shown.
  Text SectionKey;
  Text SectionCaption;
  Text Owner;
  LinkDetailsPtr Self;
};

// The return values in ascending order of their text, as a two-column list.
Text ReturnValuesHTML(vossary::General& formatter, Attributes& values) {
  if (values.Count() == 0) return {};
  // Sorts the procedure's own list in place. The order is that of text and not of numbers, so 10
  // comes before 2.
  values.SortByKey(enumSortOrder::eAscending);
  auto& link = formatter.Link();
  // Title first, in a statement of its own: the table's summary is the
  // title the formatter remembers.
  Text html = link.Title(formatter.ReturnValues(), U"");
  html += link.Header(formatter.Value(), false);
  for (const auto& item : values.Items()) link.Row(item->Key, item->Value, html);
  return html + link.Footer();
}

// A list the procedure never made reads as an empty one and is not made
// for the page: a generic batch has none of most of them.
Text LinkList(ProcPage& page, LinkDetails* list, const Text& caption) {
  return list ? LinkListSection(page.Generator, *list, caption) : Text();
}

Text RaisedErrorsHTML(ProcPage& page) {
  // No list at all means no errors were recorded, which gives an empty section.
  const ErrorDetailsPtr& errors = page.Proc.RaiseErrorsIfAny();
  return errors ? HTMLString(page.Generator, *errors, U"") : Text();
}

// The pointer belongs to page.Self and is good only while the page exists. It is null when the
// list has no entry, so users of it must allow for that.
const LinkDetail* SelfOf(const ProcPage& page) {
  return page.Self->Count() > 0 ? page.Self->begin()->get() : nullptr;
}

// The parameter table; syntax receives the names for the syntax line.
Text ParametersHTML(ProcPage& page, Text& syntax) {
  ParameterSection section;
  section.Types = &page.Run.Engine->UDTs();
  section.Self = SelfOf(page);
  section.ObjectType = page.Proc.ObjectType;
  section.Title = page.Formatter.Parameter().TitleName();
  section.VariableTitle = page.Formatter.Parameter().VariableName();
  return HTMLLayoutWithRequiredAndOutput(page.Generator, *page.Proc.ParameterDetails(), syntax, section);
}

// The procedure's own tables and common table expressions are passed as plain pointers that may be
// null, whereas the result-set list is dereferenced and has to exist.
PageFragment ResultSetsOf(ProcPage& page) {
  ResultSetSection section;
  section.ObjectType = page.Proc.ObjectType;
  section.Owner = page.Owner;
  section.Self = SelfOf(page);
  section.OwnTables = page.Proc.TableDetails().get();
  section.OwnCTEs = page.Proc.CTEDetails().get();
  return ResultSetsFragment(page.Generator, *page.Proc.ResultSets(), section);
}

// The activity section comes first and the synonyms the procedure defines are appended to it, so
// both land in one placeholder.
Text DataManipulationHTML(ProcPage& page) {
  ProcDetail& proc = page.Proc;
  return WriteDataSourceActivity(page.Generator, *proc.DataModifications(), *proc.DataSources(), page.Owner, U"",
                                 proc.TableDetails().get(), proc.CTEDetails().get()) +
         LinkList(page, proc.DefinedSynonyms().get(), page.Formatter.DefinedSynonyms());
}

// The fragments in the order the page has always put them in; whether
// there are result sets comes back for the contents filing (their HTML,
// which can be large, is held once, by the fills).
bool FillFragments(ProcPage& page, PagePlaceholders& fills) {
  ProcDetail& proc = page.Proc;
  vossary::General& formatter = page.Formatter;
  Text syntax;
  // Must run before the "##TemplateParameters" fill below, which uses the names this call leaves
  // in syntax; earlier, the syntax line would show no parameters.
  const Text parameters = ParametersHTML(page, syntax);
  PageFragment resultSets = ResultSetsOf(page);
  // Read now because the fragment is moved into the fills further down, after which it can no
  // longer be asked.
  const bool hasResultSets = !resultSets.Empty();
  const Text dataManipulation = DataManipulationHTML(page);
  fills.Fill(U"##TemplateDataSource",
             AccessedAndModifiedBy(page.Generator, *proc.DataSourceIn(), *proc.DataModifiedBy()));
  fills.Fill(U"##TemplatePermissions",
             PermissionsSection(page.Generator, *proc.GrantPermissions(), *proc.DenyPermissions()));
  fills.Fill(U"##TemplateParameters", ProcedureParameterText(proc.ObjectType, syntax));
  fills.Fill(U"##TemplateParameterDescription", parameters);
  fills.Fill(U"##TemplateReturnValues", ReturnValuesHTML(formatter, *proc.ReturnValues()));
  fills.FillFragment(U"##TemplateResultSet", std::move(resultSets));
  fills.Fill(U"##TemplateCalledProcs", LinkList(page, proc.CalledProcedures().get(), formatter.CalledProcedures()));
  fills.Fill(U"##TemplateErrors", RaisedErrorsHTML(page));
  fills.Fill(U"##TemplateDataManipulation", dataManipulation);
  fills.Fill(U"##TemplateCalledFunctions",
             LinkList(page, proc.CalledFunctionsIfAny().get(), formatter.CalledFunctions()));
  fills.Fill(U"##TemplateCallingFunctions",
             LinkList(page, proc.CallingFunctions().get(), formatter.CallingFunctions()));
  fills.Fill(U"##TemplateCallingViews", LinkList(page, proc.CallingViews().get(), formatter.CallingViews()));
  fills.Fill(U"##TemplateCallingReports", LinkList(page, proc.UsedByReports().get(), formatter.CallingReports()));
  fills.Fill(U"##TemplateCallingProcs", LinkList(page, proc.CallingProcedures().get(), formatter.CallingProcedures()));
  fills.Fill(U"##TemplateCallingTriggers", LinkList(page, proc.CallingTriggers().get(), formatter.CallingTriggers()));
  fills.Fill(U"##TemplateCallingGenerics", LinkList(page, proc.CallingGenerics().get(), formatter.CallingGenerics()));
  return hasResultSets;
}

// Fills in what is the same for each filing of this page, its name and its procedure. The
// qualified call selects the shared function of PageFrame.
void FileInContents(ProcPage& page, const Text& group, const Text& target) {
  fendrake::FileInContents(page.Generator, group, page.Name, target, page.Proc);
}

void FillProperties(ProcPage& page, PagePlaceholders& fills) {
  const ProcDetail& proc = page.Proc;
  // Only tells the property table whether encryption applies at all; the Encrypted flag is passed
  // beside it unchanged.
  const bool supportsEncryption = !IsGeneric(proc) && EngineDialect() != kDialectFirebird;
  fills.Fill(U"##TemplateSyntax", page.Formatter.Syntax());
  fills.Fill(U"##TemplateProperties",
             page.Formatter.Properties().TSQLProcedure(proc.ChangesData, proc.Transactional, proc.UsesCursors,
                                                       proc.Executes, proc.DynamicContent, proc.Encrypted,
                                                       supportsEncryption));
}

void BuildProcPage(ProcPage& page, bool overrideFlag) {
  ProcDetail& proc = page.Proc;
  PagePlaceholders fills;
  const bool hasResultSets = FillFragments(page, fills);
  auto& names = page.Formatter.TypeName();
  FillCommonPlaceholders(page.Generator, fills,
                         {page.Name, proc.Description,
                          ObjectTypeText(page.Generator, IsGeneric(proc) ? names.Generic() : names.Procedure()),
                          proc.PageHeader, page.SectionCaption});

  // A permanent, unencrypted procedure that returns and modifies data is filed under "Stored
  // procedures__Returns data", "Stored procedures__Modifies data" and then "Stored procedures". If
  // nothing describes it, "Stored procedures__Uncategorized" takes the place of the first two.
  for (const auto& filing : ProcedureFilings(proc, page.SectionKey, page.PageName, hasResultSets)) {
    FileInContents(page, filing.Group, filing.Target);
  }
  PageMenu menu;
  menu.Name = page.Name;
  // Called after the filings above and before the example is filed, so the listing finds the
  // page's own groups but not the example groups that the next line adds. The entries were filed
  // under the plain name, so it serves for both lookups.
  menu.AppliesTo = AppliesToListing(page.Generator, page.Name, page.Name);
  menu.Example = ExamplePageTopic(page.Generator, page.Name, page.PageName, page.SectionKey, proc, true);
  menu.SeeAlso = SeeAlsoTopics(proc.SeeAlsoListIfAny().get());
  menu.PageName = page.PageName;
  // An encrypted procedure offers no source page even if source text is present. GenerateMenu also
  // requires the run to include source.
  menu.ShowSource = !proc.Source.empty() && !proc.Encrypted;
  FillProperties(page, fills);
  // Spends the fills, so every value of this page has to be in them by now. The timing depends on
  // the procedure because more pages may follow from it.
  FinishObjectPage(page.Generator, page.Run.Templates.Procedure, fills, menu, overrideFlag, OwnerPageTiming(proc));
  WriteOwnedObjectPages(page.Generator, proc, page.Formatter.UsedInProcedure(), page.Name);
}

}  // namespace

void WriteProcHTML(HTMLGenerator& generator, const Text& name, const Text& pageName, bool overrideFlag,
                   ProcDetail& proc) {
  // An unnamed procedure is passed over silently: nothing is written, filed or logged.
  if (name.empty()) return;
  BuildPageGuarded(generator, PageFailure("WriteProcHTML", U"Procedure", name, proc.HTMLFileName()), [&] {
    RunContext& run = generator.Context();
    const size_t section = SectionIndex(proc);
    // The values are matched to the members by position. The name and page name have the same
    // type, so swapping them would still compile. Building the page object inside the guarded
    // function means that a failed owner lookup is reported like any other page failure.
    ProcPage page{generator,
                  run,
                  run.Engine->Formatter(),
                  name,
                  pageName,
                  proc,
                  T(kStandardSectionKeys[section]),
                  run.Model.StandardSectionCaptions[section],
                  GetObjectOwner(generator, name),
                  SelfLink(generator, name, proc.Description, proc.IndexKeyString())};
    BuildProcPage(page, overrideFlag);
  });
}

}  // namespace fendrake
