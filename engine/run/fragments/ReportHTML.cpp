#include "engine/run/fragments/ReportHTML.h"

#include "engine/model/ObjectTypes.h"
#include "engine/model/ReportDetail.h"
#include "engine/run/RunContext.h"
#include "engine/run/fragments/ParameterDetailsHTML.h"
#include "engine/run/fragments/ResultSetsHTML.h"
#include "engine/support/HTMLText.h"
#include "engine/support/modErrorHandler.h"
#include "fendrake/HTMLGenerator.h"

namespace fendrake {

using platform::Text;

namespace {

vossary::General& FormatterOf(HTMLGenerator& generator) { return generator.Context().Engine->Formatter(); }

// body framed as one section of the data set's block; nothing when empty.
void AppendSection(vossary::RDL& rdl, const Text& body, Text& text) {
  if (body.empty()) return;
  rdl.SectionHeader(text);
  text += body;
  rdl.SectionFooter(text);
  rdl.Footer(text);
}

Text QueryParametersHTML(HTMLGenerator& generator, ReportQueryDetail& query, const LinkDetail* self) {
  if (query.ParameterDetails()->Count() == 0) return {};
  vossary::General& formatter = FormatterOf(generator);
  ParameterSection section;
  section.Types = &generator.Context().Engine->UDTs();
  section.Self = self;
  section.ObjectType = kTypeReport;
  section.FullWidth = true;
  section.Title = formatter.Parameter().TitleName();
  section.VariableTitle = formatter.Parameter().VariableName();
  Text syntax;
  return HTMLLayoutWithoutDataType(generator, *query.ParameterDetails(), syntax, section);
}

Text QueryResultSetsHTML(HTMLGenerator& generator, ReportQueryDetail& query, const LinkDetail* self) {
  if (query.ResultSets()->Count() == 0) return {};
  ResultSetSection section;
  section.ObjectType = kTypeReport;
  section.Self = self;
  section.FullWidth = true;
  section.OwnTables = query.TableDetails().get();
  section.OwnCTEs = query.CTEDetails().get();
  return HTMLString(generator, *query.ResultSets(), section);
}

}  // namespace

Text ReportItemsHTML(HTMLGenerator& generator, const ReportQueryDetail& query) {
  const ReportItemList& items = query.ReportItems();
  if (items.empty()) return {};
  vossary::RDL& rdl = FormatterOf(generator).RDL();
  Text text;
  rdl.SectionHeader(text);
  text += rdl.Title(rdl.UsedIn(), U"") + rdl.ItemHeader();
  for (const ReportItemPtr& item : items) {
    rdl.ItemRow(HTMLName(item->Name), HTMLName(item->Caption), item->ItemType, text);
  }
  rdl.ItemFooter(text);
  rdl.SectionFooter(text);
  rdl.Footer(text);
  return text;
}

Text ReportDataSetsHTML(HTMLGenerator& generator, ReportDetail& report, const LinkDetail* self) {
  try {
    if (report.Count() == 0) return {};
    vossary::RDL& rdl = FormatterOf(generator).RDL();
    Text text = rdl.Title(rdl.DataSetName(), report.PaginationClass);
    for (const ReportQueryDetailPtr& query : report) {
      text += rdl.Header(HTMLName(query->Name), DescriptionHTML(query->Description), query->Pagination);
      text += ReportItemsHTML(generator, *query);
      AppendSection(rdl, QueryParametersHTML(generator, *query, self), text);
      AppendSection(rdl, QueryResultSetsHTML(generator, *query, self), text);
    }
    return text;
  } catch (...) {
    RaiseWithPrefix("ReportDetail", "HTMLString");
  }
}

}  // namespace fendrake
