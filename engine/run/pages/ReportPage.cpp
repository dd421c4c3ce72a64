#include "engine/run/pages/ReportPage.h"

#include <vector>

#include "engine/model/ObjectTypes.h"
#include "engine/run/RunContext.h"
#include "engine/run/fragments/ErrorDetailsHTML.h"
#include "engine/run/fragments/LinkDetailsHTML.h"
#include "engine/run/fragments/ParameterDetailsHTML.h"
#include "engine/run/fragments/ReportHTML.h"
#include "engine/run/linking/ObjectLookups.h"
#include "engine/support/HTMLText.h"
#include "engine/run/pages/DataAccessSections.h"
#include "engine/run/pages/PageFrame.h"
#include "engine/support/modErrorHandler.h"
#include "fendrake/HTMLGenerator.h"

namespace fendrake {

using platform::T;
using platform::Text;

namespace {

// Position of the kind in the standard section list.
constexpr size_t kReportSectionIndex = 11;

struct ReportPage {
  HTMLGenerator& Generator;
  vossary::General& Formatter;
  const Text& Name;
  const Text& PageName;
  ReportDetail& Report;
  Text Owner;
  LinkDetailsPtr Self;
};

const LinkDetail* SelfOf(const ReportPage& page) {
  return page.Self->Count() > 0 ? page.Self->begin()->get() : nullptr;
}

// The kind's caption, and the author below it when there is one.
Text ReportObjectType(ReportPage& page) {
  Text text = ObjectTypeText(page.Generator, page.Formatter.TypeName().RDL());
  const Text& author = page.Report.Author;
  if (author.empty()) return text;
  // The caption may bring its own colon ("Author: "); the page adds one.
  Text caption = platform::TrimRightBlanks(page.Formatter.RDL().Author());
  if (!caption.empty() && caption.back() == U':') caption.pop_back();
  return text + T("<br/> <br/> <font class='clsLabelHeader'>") + caption +
         T(":</font> <font class='clsLabelDescription'>") + HTMLName(author) + T("</font>");
}

Text ReportParametersHTML(ReportPage& page, Text& syntax) {
  ParameterSection section;
  section.Self = SelfOf(page);
  section.ObjectType = kTypeReport;
  section.Title = page.Formatter.Parameter().TitleName();
  section.VariableTitle = page.Formatter.Parameter().VariableName();
  return HTMLLayoutWithoutRequiredAndOutput(page.Generator, *page.Report.ReportParameters(), syntax, section);
}

void FillParts(ReportPage& page, PagePlaceholders& fills) {
  HTMLGenerator& generator = page.Generator;
  ReportDetail& report = page.Report;
  vossary::General& formatter = page.Formatter;
  Text syntax;
  const Text parameters = ReportParametersHTML(page, syntax);
  fills.Fill(U"##TemplatePermissions", Text());
  fills.Fill(U"##TemplateParameters", syntax);
  fills.Fill(U"##TemplateParameterDescription", parameters);
  fills.Fill(U"##TemplateQueries", ReportDataSetsHTML(generator, report, SelfOf(page)));
  fills.Fill(U"##TemplateCalledProcs", LinkListSection(generator, *report.CalledProcedures(), formatter.CalledProcedures()));
  fills.Fill(U"##TemplateErrors", HTMLString(generator, *report.RaiseErrors(), U""));
  fills.Fill(U"##TemplateDataManipulation",
             WriteDataSourceActivity(generator, *report.DataModifications(), *report.DataSources(), page.Owner, U"",
                                     report.TableDetails().get(), report.CTEDetails().get()));
  fills.Fill(U"##TemplateCalledFunctions",
             LinkListSection(generator, *report.CalledFunctions(), formatter.CalledFunctions()));
  fills.Fill(U"##TemplateDrillDown",
             LinkListSection(generator, *report.DrillDownReports(), formatter.RDL().DrillDownReports()));
  fills.Fill(U"##TemplateDrillIn",
             LinkListSection(generator, *report.DrillInReports(), formatter.RDL().DrillInReports()));
  fills.Fill(U"##TemplateProperties",
             formatter.Properties().TSQLView(report.Transactional, report.UsesCursors, report.Executes,
                                             report.DynamicContent, false, false));
}

struct Category {
  bool Applies;
  const char* Name;
};

// The groups below the report section that describe the report, then the
// section itself; reports have no "Uncategorized" group.
std::vector<Text> ReportGroups(const ReportDetail& report) {
  const Text section = T(kStandardSectionKeys[kReportSectionIndex]);
  const Category categories[] = {{report.ChangesData, "Modifies data"},
                                 {report.Transactional, "Transactional"},
                                 {report.UsesCursors, "Cursors"},
                                 {report.Executes, "Executes procedures"},
                                 {report.DynamicContent, "Dynamic content"},
                                 {report.UsesCommandTypeDirect, "Table direct"},
                                 {report.UsesCommandTypeProc, "Stored procedures"},
                                 {report.UsesCommandTypeText, "Raw Text"}};
  std::vector<Text> groups;
  for (const Category& category : categories) {
    if (category.Applies) groups.push_back(section + T("__") + T(category.Name));
  }
  groups.push_back(section);
  return groups;
}

void BuildReportPage(ReportPage& page) {
  HTMLGenerator& generator = page.Generator;
  RunContext& run = generator.Context();
  ReportDetail& report = page.Report;
  PagePlaceholders fills;
  FillParts(page, fills);
  FillCommonPlaceholders(generator, fills,
                         {page.Name, report.Description, ReportObjectType(page), report.PageHeader,
                          run.Model.StandardSectionCaptions[kReportSectionIndex]});
  for (const Text& group : ReportGroups(report)) FileInContents(generator, group, page.Name, page.PageName, report);
  PageMenu menu;
  menu.Name = page.Name;
  menu.AppliesTo = AppliesToListing(generator, page.Name, page.Name);
  menu.SeeAlso = SeeAlsoTopics(report.SeeAlsoListIfAny().get());
  menu.PageName = page.PageName;
  menu.ShowSource = !report.Source.empty();
  // Reports carry no override of their own.
  FinishObjectPage(generator, run.Templates.Report, fills, menu, false, OwnerPageTiming(report));
  WriteOwnedObjectPages(generator, report, page.Formatter.UsedInReport(), page.Name);
}

}  // namespace

void WriteRDLReportHTML(HTMLGenerator& generator, const Text& name, const Text& pageName, bool /*overrideFlag*/,
                        ReportDetail& report) {
  if (name.empty()) return;
  BuildPageGuarded(generator, PageFailure("WriteRDLReportHTML", U"Report", name, report.HTMLFileName()), [&] {
    ReportPage page{generator,
                    generator.Context().Engine->Formatter(),
                    name,
                    pageName,
                    report,
                    GetObjectOwner(generator, name),
                    SelfLink(generator, name, report.Description, report.IndexKeyString())};
    BuildReportPage(page);
  });
}

}  // namespace fendrake
