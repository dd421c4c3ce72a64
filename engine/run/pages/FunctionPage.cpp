#include "engine/run/pages/FunctionPage.h"

#include <vector>

#include "engine/model/ObjectTypes.h"
#include "engine/model/TableDetails.h"
#include "engine/model/UDTDetails.h"
#include "engine/run/RunContext.h"
#include "engine/run/fragments/ErrorDetailsHTML.h"
#include "engine/run/fragments/ParameterDetailsHTML.h"
#include "engine/run/fragments/ResultSetsHTML.h"
#include "engine/run/fragments/TableDetailHTML.h"
#include "engine/run/linking/ObjectLookups.h"
#include "engine/run/linking/TypeReferences.h"
#include "engine/run/pages/DataAccessSections.h"
#include "engine/run/pages/PageFrame.h"
#include "engine/support/EngineDialect.h"
#include "engine/support/HTMLText.h"
#include "engine/support/modErrorHandler.h"
#include "fendrake/HTMLGenerator.h"

namespace fendrake {

using platform::T;
using platform::Text;
using platform::TextView;

namespace {

// Position of the kind in the standard section list; its key is "Functions".
constexpr size_t kFunctionSectionIndex = 4;

struct FunctionPage {
  HTMLGenerator& Generator;
  RunContext& Run;
  vossary::General& Formatter;
  const Text& Name;
  const Text& PageName;
  FunctionDetail& Function;
  Text Owner;
  LinkDetailsPtr Self;
};

const LinkDetail* SelfOf(const FunctionPage& page) {
  return page.Self->Count() > 0 ? page.Self->begin()->get() : nullptr;
}

bool IsSqlServer(int32_t dialect) { return dialect == kDialectSqlServer2000 || dialect == kDialectSqlServer2005; }

// Transact-SQL writes a call's arguments where the parameters stand, each
// named with its "@" (stored without it).
Text CallSyntax(const ParameterDetails& parameters) {
  Text syntax;
  for (const auto& parameter : parameters) {
    if (!syntax.empty()) syntax += U", ";
    syntax += T("@") + HTMLName(parameter->Name);
  }
  return syntax;
}

// The parameter table by dialect: SQL Server functions have no output
// parameters, Firebird's external ones neither names that are required nor
// outputs. syntax receives the names for the syntax line.
Text ParametersHTML(FunctionPage& page, Text& syntax) {
  ParameterSection section;
  section.Types = &page.Run.Engine->UDTs();
  section.Self = SelfOf(page);
  section.ObjectType = kTypeFunction;
  section.Title = page.Formatter.Parameter().TitleName();
  section.VariableTitle = page.Formatter.Parameter().VariableName();
  const ParameterDetails& parameters = *page.Function.ParameterDetails();
  const int32_t dialect = EngineDialect();
  if (IsSqlServer(dialect)) {
    Text html = HTMLLayoutWithRequiredButNoOutput(page.Generator, parameters, syntax, section);
    syntax = CallSyntax(parameters);
    return html;
  }
  if (dialect == kDialectFirebird) {
    return HTMLLayoutWithoutRequiredAndOutput(page.Generator, parameters, syntax, section);
  }
  return HTMLLayoutWithRequiredAndOutput(page.Generator, parameters, syntax, section);
}

// The result sets, else the columns and constraints of the one returned
// table (stored under the function's name).
Text ResultHTML(FunctionPage& page) {
  FunctionDetail& function = page.Function;
  ResultSetSection section;
  section.ObjectType = kTypeFunction;
  section.Owner = page.Owner;
  section.Self = SelfOf(page);
  section.OwnTables = function.TempTableDetails().get();
  section.OwnCTEs = function.CTEDetails().get();
  Text html = HTMLString(page.Generator, *function.ResultSets(), section);
  if (!html.empty() || function.TableDetails()->Count() != 1) return html;
  const TableDetailPtr table = function.TableDetails()->Find(page.Name, true);
  if (!table) return html;
  return ColumnHTMLLayout(page.Generator, *table, &page.Run.Engine->UDTs(), SelfOf(page), kTypeFunction) + T("<br/>") +
         ConstraintHTMLLayout(page.Generator, *table, page.Run.Model.Current.DocumentedTables.get());
}

Text DataManipulationHTML(FunctionPage& page) {
  FunctionDetail& function = page.Function;
  return WriteDataSourceActivity(page.Generator, *function.DataModifications(), *function.DataSources(), page.Owner,
                                 U"", function.TempTableDetails().get(), function.CTEDetails().get()) +
         LinkListSection(page.Generator, *function.DefinedSynonyms(), page.Formatter.DefinedSynonyms());
}

Text LinkList(FunctionPage& page, LinkDetails& list, const Text& caption) {
  return LinkListSection(page.Generator, list, caption);
}

void FillCrossReferences(FunctionPage& page, PagePlaceholders& fills) {
  FunctionDetail& function = page.Function;
  vossary::General& formatter = page.Formatter;
  fills.Fill(U"##TemplateCalledFunctions", LinkList(page, *function.CalledFunctions(), formatter.CalledFunctions()));
  // With its blank: a template that ends a line with the placeholder keeps it.
  fills.Fill(U"##TemplateCalledProcs ", LinkList(page, *function.CalledProcedures(), formatter.CalledProcedures()));
  fills.Fill(U"##TemplateCallingFunctions", LinkList(page, *function.CallingFunctions(), formatter.CallingFunctions()));
  fills.Fill(U"##TemplateCallingGenerics", LinkList(page, *function.CallingGenerics(), formatter.CallingGenerics()));
  fills.Fill(U"##TemplateCallingProcs", LinkList(page, *function.CallingProcedures(), formatter.CallingProcedures()));
  fills.Fill(U"##TemplateCallingTriggers", LinkList(page, *function.CallingTriggers(), formatter.CallingTriggers()));
  fills.Fill(U"##TemplateCallingViews", LinkList(page, *function.CallingViews(), formatter.CallingViews()));
  fills.Fill(U"##TemplateCallingReports", LinkList(page, *function.UsedByReports(), formatter.CallingReports()));
}

void FillParts(FunctionPage& page, PagePlaceholders& fills) {
  FunctionDetail& function = page.Function;
  Text syntax;
  const Text parameters = ParametersHTML(page, syntax);
  fills.Fill(U"##TemplateParameters", syntax);
  fills.Fill(U"##TemplateParameterDescription", parameters);
  fills.Fill(U"##TemplateReturnValues", Text());
  fills.Fill(U"##TemplateResultSet", ResultHTML(page));
  fills.Fill(U"##TemplateDataManipulation", DataManipulationHTML(page));
  FillCrossReferences(page, fills);
  fills.Fill(U"##TemplatePermissions",
             PermissionsSection(page.Generator, *function.GrantPermissions(), *function.DenyPermissions()));
  fills.Fill(U"##TemplateDataSource",
             AccessedAndModifiedBy(page.Generator, *function.DataSourceIn(), *function.DataModifiedBy()));
  fills.Fill(U"##TemplateErrors", HTMLString(page.Generator, *function.RaiseErrors(), U""));
}

struct Category {
  bool Applies;
  const char* Name;
};

const char* KindGroup(int32_t functionType) {
  switch (functionType) {
    case kFunctionInlineTable:
      return "Inline table";
    case kFunctionMultiStatementTable:
      return "Multi-value table";
    case kFunctionScalar:
      return "Scalar";
    default:
      return "Uncategorized";
  }
}

// The groups below "Functions" that describe the function, then the
// section itself.
std::vector<Text> FunctionGroups(const FunctionDetail& function) {
  const Text section = T(kStandardSectionKeys[kFunctionSectionIndex]);
  const Category categories[] = {{function.Encrypted, "Encrypted"},
                                 {function.Executes, "Executes procedures"},
                                 {function.DynamicContent, "Dynamic content"},
                                 {true, KindGroup(function.FunctionType)},
                                 {function.Transactional, "Transactional"},
                                 {function.UsesCursors, "Cursors"}};
  std::vector<Text> groups;
  for (const Category& category : categories) {
    if (category.Applies) groups.push_back(section + T("__") + T(category.Name));
  }
  groups.push_back(section);
  return groups;
}

// The return type as a link to a type of the run, which then lists the
// function among its users.
Text ReturnTypeHTML(FunctionPage& page) {
  const Text& dataType = page.Function.DataType;
  const UDTDetailPtr type = page.Run.Engine->UDTs().Find(dataType, true);
  if (!type) return HTMLName(dataType);
  AddTypeReference(*type, kTypeFunction, SelfOf(page));
  return type->HRef();
}

void FillProperties(FunctionPage& page, PagePlaceholders& fills, const Text& returnType) {
  const FunctionDetail& function = page.Function;
  auto& properties = page.Formatter.Properties();
  fills.Fill(U"##TemplateSyntax", page.Formatter.Syntax());
  if (EngineDialect() == kDialectFirebird) {
    fills.Fill(U"##TemplateProperties",
               properties.IBFunction(returnType, HTMLName(function.ExternalMethod), HTMLName(function.ExternalModule)));
    return;
  }
  fills.Fill(U"##TemplateProperties",
             properties.TSQLFunction(returnType, function.Transactional, function.UsesCursors, function.Executes,
                                     function.DynamicContent, function.Encrypted, true));
}

void BuildFunctionPage(FunctionPage& page, bool overrideFlag) {
  HTMLGenerator& generator = page.Generator;
  FunctionDetail& function = page.Function;
  const Text sectionKey = T(kStandardSectionKeys[kFunctionSectionIndex]);
  PagePlaceholders fills;
  FillParts(page, fills);
  FillCommonPlaceholders(generator, fills,
                         {page.Name, function.Description, ObjectTypeText(generator, page.Formatter.TypeName().UDF()),
                          function.PageHeader, page.Run.Model.StandardSectionCaptions[kFunctionSectionIndex]});
  for (const Text& group : FunctionGroups(function)) {
    FileInContents(generator, group, page.Name, page.PageName, function);
  }
  const Text returnType = ReturnTypeHTML(page);
  PageMenu menu;
  menu.Name = page.Name;
  menu.AppliesTo = AppliesToListing(generator, page.Name, page.Name);
  menu.Example = ExamplePageTopic(generator, page.Name, page.PageName, sectionKey, function, true);
  menu.SeeAlso = SeeAlsoTopics(function.SeeAlsoListIfAny().get());
  menu.PageName = page.PageName;
  menu.ShowSource = !function.Source.empty() && !function.Encrypted;
  FillProperties(page, fills, returnType);
  FinishObjectPage(generator, page.Run.Templates.Function, fills, menu, overrideFlag, OwnerPageTiming(function));
  WriteOwnedObjectPages(generator, function, page.Formatter.UsedInFunction(), page.Name);
}

}  // namespace

void WriteFunctionHTML(HTMLGenerator& generator, const Text& name, const Text& pageName, bool overrideFlag,
                       FunctionDetail& function) {
  if (name.empty()) return;
  BuildPageGuarded(generator, PageFailureInFile("WriteFunctionHTML", U"Function", name, function.HTMLFileName()), [&] {
    RunContext& run = generator.Context();
    FunctionPage page{generator,
                      run,
                      run.Engine->Formatter(),
                      name,
                      pageName,
                      function,
                      GetObjectOwner(generator, name),
                      SelfLink(generator, name, function.Description, function.IndexKeyString())};
    BuildFunctionPage(page, overrideFlag);
  });
}

}  // namespace fendrake
