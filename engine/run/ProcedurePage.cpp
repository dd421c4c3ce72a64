#include "engine/run/ProcedurePage.h"

#include <utility>
#include <vector>

#include "engine/model/ObjectTypes.h"
#include "engine/run/ProcedureFiling.h"
#include "engine/run/RunContext.h"
#include "engine/support/EngineDialect.h"
#include "engine/support/Masking.h"
#include "engine/support/modErrorHandler.h"
#include "fendrake/HTMLGenerator.h"
#include "platform/Paths.h"

namespace fendrake {

using platform::T;
using platform::Text;

namespace {

constexpr int32_t kDialectFirebird = 2;
// Positions of the two kinds in the standard section list.
constexpr size_t kProcedureSectionIndex = 0;
constexpr size_t kGenericSectionIndex = 1;

using Placeholders = std::vector<std::pair<const char*, Text>>;

bool IsGeneric(const ProcDetail& proc) { return proc.ObjectType == kTypeGenericBatch; }

size_t SectionIndex(const ProcDetail& proc) {
  return IsGeneric(proc) ? kGenericSectionIndex : kProcedureSectionIndex;
}

Text LineBreaksAsHTML(const Text& text) { return platform::ReplaceAll(text, U"\r\n", U"<br/>"); }

// The names of the parameters as the syntax line lists them.
Text ParameterSyntax(const ParameterDetails& parameters) {
  Text syntax;
  for (const auto& parameter : parameters) {
    if (!syntax.empty()) syntax += T(", ");
    syntax += parameter->Name;
  }
  return syntax;
}

// The return values in ascending order of their text, as a two-column list.
Text ReturnValuesHTML(vossary::General& formatter, Attributes& values) {
  if (values.Count() == 0) return {};
  values.SortByKey(enumSortOrder::eAscending);
  auto& link = formatter.Link();
  Text html = link.Title(formatter.ReturnValues(), U"") + link.Header(formatter.Value(), false);
  for (const auto& item : values.Items()) link.Row(item->Key, item->Value, html);
  return html + link.Footer();
}

Text ObjectTypeText(vossary::General& formatter, const ProcDetail& proc) {
  auto& names = formatter.TypeName();
  return formatter.ObjectTypeString(IsGeneric(proc) ? names.Generic() : names.Procedure());
}

Text PageHeader(const RunContext& run, const Text& pageHeader, const Text& section) {
  if (!pageHeader.empty()) return pageHeader;
  if (run.Settings.ClassicOutput) return {};
  return T(" <table class='stdBanner' cellspacing='0' summary='") + section + T("'> <tr> <td class='section'>") +
         section + T("</td> <td class='product'>") + run.Settings.ProjectName + T("</td> </tr> </table>");
}

// Every occurrence of each placeholder, ignoring case, in the given order.
void FillPlaceholders(Text& page, const Placeholders& values) {
  for (const auto& [placeholder, value] : values) {
    const Text key = platform::LowerAscii(T(placeholder));
    Text lower = platform::LowerAscii(page);
    Text out;
    size_t from = 0;
    for (size_t at = lower.find(key); at != Text::npos; at = lower.find(key, from)) {
      out.append(page, from, at - from).append(value);
      from = at + key.size();
    }
    page = out + page.substr(from);
  }
}

void FileInContents(RunContext& run, const ProcDetail& proc, const Text& name, const Text& pageName,
                    bool returnsData) {
  const Text sectionKey = T(kStandardSectionKeys[SectionIndex(proc)]);
  auto& groups = *EnsureCreated(run.Model.StandardGroupData);
  for (const auto& filing : ProcedureFilings(proc, sectionKey, pageName, returnsData)) {
    groups.AddDatumToGroup(filing.Group, name, filing.Target, proc.ObjectType, proc.IndexKeyString(),
                           proc.IconIndex, false);
  }
}

void SavePage(RunContext& run, const Text& pageName, const Text& page) {
  const auto& settings = run.Settings;
  if (!(settings.HTMLOutput || settings.CHMOutput || settings.PDFOutput)) return;
  const Text path = settings.DestinationPath + T("\\") + pageName;
  if (!platform::WriteTextFileUtf8(platform::MapPath(path), page)) {
    throw platform::EngineError(platform::kErrPathNotFound, T("Fendrake"),
                                T("The page [") + path + T("] could not be written."));
  }
}

void BuildProcPage(HTMLGenerator& generator, const Text& name, const Text& pageName, bool overrideFlag,
                   ProcDetail& proc) {
  RunContext& run = generator.Context();
  auto& formatter = run.Engine->Formatter();
  const Text section = run.Model.StandardSectionCaptions[SectionIndex(proc)];
  const Text syntax = ParameterSyntax(*proc.ParameterDetails());

  Text page = run.Templates.Procedure;
  FillPlaceholders(page, {
                             {"##TemplateDesc", LineBreaksAsHTML(proc.Description)},
                             {"##TemplateDataSource", Text()},
                             {"##TemplatePermissions", Text()},
                             {"##spTemplate", name},
                             {"##TemplateObjectType", ObjectTypeText(formatter, proc)},
                             {"##TemplateParameters", ProcedureParameterText(proc.ObjectType, syntax)},
                             {"##TemplateParameterDescription", Text()},
                             {"##TemplateReturnValues", ReturnValuesHTML(formatter, *proc.ReturnValues())},
                             {"##TemplateResultSet", Text()},
                             {"##TemplateCopy", run.Copyright},
                             {"##TemplateCalledProcs", Text()},
                             {"##TemplateHeader", PageHeader(run, proc.PageHeader, section)},
                             {"##TemplateErrors", Text()},
                             {"##StyleSheet", run.StyleSheet},
                             {"##TemplateDataManipulation", Text()},
                             {"##TemplateCalledFunctions", Text()},
                             {"##TemplateCallingFunctions", Text()},
                             {"##TemplateCallingViews", Text()},
                             {"##TemplateCallingReports", Text()},
                             {"##TemplateCallingProcs", Text()},
                             {"##TemplateCallingTriggers", Text()},
                             {"##TemplateCallingGenerics", Text()},
                         });
  FileInContents(run, proc, name, pageName, false);

  const bool supportsEncryption = !IsGeneric(proc) && EngineDialect() != kDialectFirebird;
  FillPlaceholders(page, {{"##TemplateSyntax", formatter.Syntax()},
                          {"##TemplateProperties",
                           formatter.Properties().TSQLProcedure(proc.ChangesData, proc.Transactional,
                                                                proc.UsesCursors, proc.Executes,
                                                                proc.DynamicContent, proc.Encrypted,
                                                                supportsEncryption)},
                          {"##TemplateOverride", overrideFlag ? formatter.OverrideMessage() : Text()},
                          {"##TemplateFilename", run.Settings.ShowSourceFilename
                                                     ? formatter.SourceLocation(run.FileName)
                                                     : Text()}});
  page = UnmaskText(page);
  UnmaskLetters(page);
  SavePage(run, pageName, page);
}

}  // namespace

void WriteProcHTML(HTMLGenerator& generator, const Text& name, const Text& pageName, bool overrideFlag,
                   ProcDetail& proc) {
  if (name.empty()) return;
  try {
    BuildProcPage(generator, name, pageName, overrideFlag, proc);
  } catch (...) {
    const CaughtFailure failure = CurrentFailure();
    LogAndRaise(failure.Number, failure.Source,
                PrefixedDescription("HTMLGenerator", "WriteProcHTML", ErrorForm::Plain, failure.Description) +
                    T(" :: Procedure [") + name + T("] located in file [") + proc.HTMLFileName() + T("]."));
  }
}

}  // namespace fendrake
