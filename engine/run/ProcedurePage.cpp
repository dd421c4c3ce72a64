#include "engine/run/ProcedurePage.h"

#include "engine/model/ObjectTypes.h"
#include "engine/model/TOCDataGroup.h"
#include "engine/model/TOCSections.h"
#include "engine/run/DataAccessSections.h"
#include "engine/run/ExamplePage.h"
#include "engine/run/PageFrame.h"
#include "engine/run/PageNames.h"
#include "engine/run/ProcedureFiling.h"
#include "engine/run/RunContext.h"
#include "engine/support/EngineDialect.h"
#include "engine/support/modErrorHandler.h"
#include "fendrake/HTMLGenerator.h"

namespace fendrake {

using platform::T;
using platform::Text;

namespace {

constexpr int32_t kDialectFirebird = 2;
// Positions of the two kinds in the standard section list.
constexpr size_t kProcedureSectionIndex = 0;
constexpr size_t kGenericSectionIndex = 1;

bool IsGeneric(const ProcDetail& proc) { return proc.ObjectType == kTypeGenericBatch; }

size_t SectionIndex(const ProcDetail& proc) {
  return IsGeneric(proc) ? kGenericSectionIndex : kProcedureSectionIndex;
}

// What the page builder works with besides the procedure itself.
struct ProcPage {
  HTMLGenerator& Generator;
  RunContext& Run;
  vossary::General& Formatter;
  const Text& Name;
  const Text& PageName;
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
  values.SortByKey(enumSortOrder::eAscending);
  auto& link = formatter.Link();
  Text html = link.Title(formatter.ReturnValues(), U"") + link.Header(formatter.Value(), false);
  for (const auto& item : values.Items()) link.Row(item->Key, item->Value, html);
  return html + link.Footer();
}

// The sections the fragment renderers build are empty until they are
// part of the run; the syntax line already lists the parameters.
Text ParameterSyntax(const ParameterDetails& parameters) {
  Text syntax;
  for (const auto& parameter : parameters) {
    if (!syntax.empty()) syntax += T(", ");
    syntax += parameter->Name;
  }
  return syntax;
}

// The fragments in the order the page has always put them in; the result
// sets come back for the contents filing.
Text FillFragments(ProcPage& page, PagePlaceholders& fills) {
  ProcDetail& proc = page.Proc;
  const Text resultSets;
  for (const char* placeholder :
       {"##TemplateDataSource", "##TemplatePermissions", "##TemplateParameterDescription", "##TemplateResultSet",
        "##TemplateCalledProcs", "##TemplateErrors", "##TemplateDataManipulation", "##TemplateCalledFunctions",
        "##TemplateCallingFunctions", "##TemplateCallingViews", "##TemplateCallingReports",
        "##TemplateCallingProcs", "##TemplateCallingTriggers", "##TemplateCallingGenerics"}) {
    fills.Fill(T(placeholder), Text());
  }
  fills.Fill(U"##TemplateParameters",
             ProcedureParameterText(proc.ObjectType, ParameterSyntax(*proc.ParameterDetails())));
  fills.Fill(U"##TemplateReturnValues", ReturnValuesHTML(page.Formatter, *proc.ReturnValues()));
  return resultSets;
}

void FileInContents(ProcPage& page, const Text& group, const Text& target) {
  EnsureCreated(page.Run.Model.StandardGroupData)
      ->AddDatumToGroup(group, page.Name, target, page.Proc.ObjectType, page.Proc.IndexKeyString(),
                        page.Proc.IconIndex, false);
}

Text ExampleLink(ProcPage& page) {
  ProcDetail& proc = page.Proc;
  if (proc.Example.empty()) return {};
  const Text examplePage = ExamplePageName(page.PageName);
  FileInContents(page, page.SectionKey + T("__Examples"), examplePage);
  FileInContents(page, T("Examples__") + page.SectionKey, examplePage);
  return WriteExample(page.Generator, page.Name, proc.PageHeader, page.PageName, proc.Example, proc.Description);
}

void FillProperties(ProcPage& page, PagePlaceholders& fills) {
  const ProcDetail& proc = page.Proc;
  const bool supportsEncryption = !IsGeneric(proc) && EngineDialect() != kDialectFirebird;
  fills.Fill(U"##TemplateSyntax", page.Formatter.Syntax());
  fills.Fill(U"##TemplateProperties",
             page.Formatter.Properties().TSQLProcedure(proc.ChangesData, proc.Transactional, proc.UsesCursors,
                                                       proc.Executes, proc.DynamicContent, proc.Encrypted,
                                                       supportsEncryption));
}

// The procedure's own temporary tables and CTEs; their source is shown
// only where the procedure's is.
void WriteLocalObjects(ProcPage& page) {
  ProcDetail& proc = page.Proc;
  const Text suffix = OwnerSuffix(page.Formatter.UsedInProcedure(), page.Name);
  const bool clearSource = !(page.Run.Settings.IncludeSource && !proc.Encrypted);
  WriteLocalTableDetails(page.Generator, *proc.TableDetails(), suffix, clearSource);
  WriteLocalCTEDetails(page.Generator, *proc.CTEDetails(), suffix, clearSource, proc.Encrypted);
}

void BuildProcPage(ProcPage& page, bool overrideFlag) {
  ProcDetail& proc = page.Proc;
  PagePlaceholders fills;
  const Text resultSets = FillFragments(page, fills);
  auto& names = page.Formatter.TypeName();
  FillCommonPlaceholders(page.Generator, fills,
                         {page.Name, proc.Description,
                          ObjectTypeText(page.Generator, IsGeneric(proc) ? names.Generic() : names.Procedure()),
                          proc.PageHeader, page.SectionCaption});

  for (const auto& filing : ProcedureFilings(proc, page.SectionKey, page.PageName, !resultSets.empty())) {
    FileInContents(page, filing.Group, filing.Target);
  }
  PageMenu menu;
  menu.Name = page.Name;
  menu.Example = ExampleLink(page);
  menu.PageName = page.PageName;
  menu.ShowSource = !proc.Source.empty() && !proc.Encrypted;
  FillProperties(page, fills);
  FinishObjectPage(page.Generator, page.Run.Templates.Procedure, fills, menu, overrideFlag);
  WriteLocalObjects(page);
}

}  // namespace

void WriteProcHTML(HTMLGenerator& generator, const Text& name, const Text& pageName, bool overrideFlag,
                   ProcDetail& proc) {
  if (name.empty()) return;
  try {
    RunContext& run = generator.Context();
    const size_t section = SectionIndex(proc);
    ProcPage page{generator,
                  run,
                  run.Engine->Formatter(),
                  name,
                  pageName,
                  proc,
                  T(kStandardSectionKeys[section]),
                  run.Model.StandardSectionCaptions[section],
                  Text(),
                  SelfLink(generator, name, proc.Description, proc.IndexKeyString())};
    BuildProcPage(page, overrideFlag);
  } catch (...) {
    const CaughtFailure failure = CurrentFailure();
    LogAndRaise(failure.Number, failure.Source,
                PrefixedDescription("HTMLGenerator", "WriteProcHTML", ErrorForm::Plain, failure.Description) +
                    T(" :: Procedure [") + name + T("] located in file [") + proc.HTMLFileName() + T("]."));
  }
}

}  // namespace fendrake
