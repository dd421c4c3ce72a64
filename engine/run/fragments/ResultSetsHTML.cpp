#include "engine/run/fragments/ResultSetsHTML.h"

#include "engine/model/ResultSets.h"
#include "engine/run/linking/ObjectLookups.h"
#include "engine/run/fragments/ParameterDetailsHTML.h"
#include "engine/run/RunContext.h"
#include "engine/support/HTMLText.h"
#include "engine/support/modErrorHandler.h"
#include "fendrake/HTMLGenerator.h"

namespace fendrake {

using platform::T;
using platform::Text;

namespace {

struct SetContext {
  HTMLGenerator& generator;
  const ResultSetSection& section;
  vossary::ResultSet& format;
  int32_t count;
};

void AppendColumns(const SetContext& c, const ResultSet& set, const Attributes& columns, const Text& desc,
                   Text& out) {
  // Title first, in a statement of its own: the table's summary is the
  // title the formatter remembers.
  out += c.format.Title(c.count, HTMLName(set.Key), set.PaginationClass);
  out += desc;
  out += c.format.Header(c.section.FullWidth, U"");
  bool first = true;
  for (const auto& column : columns.Items()) {
    const Text cell = GetReferencedTableViewHyperLink(c.generator, column->Key, c.section.Owner,
                                                      c.section.OwnTables, c.section.OwnCTEs);
    const size_t before = out.size();
    c.format.Row(cell, column->Value, out);
    if (first) {
      // Room for every row at about the size of the first, so that a set of
      // very many columns is not copied again and again as it grows.
      out.reserve(out.size() + static_cast<size_t>(columns.Count()) * (out.size() - before + 16));
      first = false;
    }
  }
  out += c.format.CloseTable();
}

void AppendDeclaredColumns(const SetContext& c, const ResultSet& set, const ParameterDetails& declared,
                           const Text& desc, Text& out) {
  ParameterSection parameters;
  parameters.Types = &c.generator.Context().Engine->UDTs();
  parameters.Self = c.section.Self;
  parameters.ObjectType = c.section.ObjectType;
  parameters.Title = c.format.ParameterizedHeader(c.count, HTMLName(set.Key));
  parameters.Description = desc;
  parameters.VariableTitle = c.format.ColumnName();
  Text syntax;
  out += HTMLLayoutWithoutRequiredAndOutput(c.generator, declared, syntax, parameters);
  out += T(" <blockquote> ");
}

void AppendDataSources(const SetContext& c, const ResultSet& set, Text& out) {
  const LinkDetailsPtr& sources = set.DataSourcesIfAny();
  if (!sources || sources->Count() == 0) {
    out += c.format.NoDSFooter();
    return;
  }
  sources->SortByKey(1);
  out += c.format.DataSourceHeader(c.section.FullWidth, set.PaginationClass);
  vossary::Link& link = c.generator.Context().Engine->Formatter().Link();
  for (const auto& source : *sources) {
    link.Row(GetTableViewHyperLink(c.generator, source->ObjectName, c.section.Owner, c.section.OwnTables,
                                   c.section.OwnCTEs),
             GetTableViewDescription(c.generator, source->ObjectName, c.section.Owner), out);
  }
  out += c.format.Footer();
}

void AppendSet(const SetContext& c, const ResultSet& set, Text& out) {
  const Text desc = c.format.Description(set.Description);
  const AttributesPtr& columns = set.ColumnsIfAny();
  const ParameterDetailsPtr& declared = set.ParameterizedColumnsIfAny();
  if (columns && columns->Count() > 0) {
    AppendColumns(c, set, *columns, desc, out);
  } else if (declared && declared->Count() > 0) {
    AppendDeclaredColumns(c, set, *declared, desc, out);
  }
  AppendDataSources(c, set, out);
}

}  // namespace

Text HTMLString(HTMLGenerator& generator, const ResultSets& resultSets, const ResultSetSection& section) {
  return Guarded("ResultSets", "HTMLString", [&] {
    Text out;
    const SetContext context{generator, section, generator.Context().Engine->Formatter().ResultSet(),
                             resultSets.Count()};
    for (int32_t i = 1; i <= context.count; ++i) {
      if (const ResultSetPtr set = resultSets.Find(platform::ToText(i))) AppendSet(context, *set, out);
    }
    return out;
  });
}

}  // namespace fendrake
