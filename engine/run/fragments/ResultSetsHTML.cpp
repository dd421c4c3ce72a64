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

// Rows gathered before they are handed on.
constexpr size_t kRowStretch = size_t{1} << 13;

// The rows of the columns, written when the page is: a set of very many
// columns never stands in memory as page text. A name that ends in "*"
// links through the object lookups, which are asked now, in the order the
// page is built; every other name is page text of its own.
// The writer shares the set's columns: the model stays as it is while the
// pages are written, and a select list of many columns is not copied.
PageWriter ColumnRows(const SetContext& c, const std::shared_ptr<const ResultColumns>& columns) {
  std::vector<std::pair<size_t, Text>> linked;
  size_t at = 0;
  columns->ForEach([&](TextView name, const Text&) {
    if (!name.empty() && name.back() == U'*') {
      linked.emplace_back(at, GetReferencedTableViewHyperLink(c.generator, name, c.section.Owner,
                                                              c.section.OwnTables, c.section.OwnCTEs));
    }
    ++at;
  });
  return [&generator = c.generator, &format = c.format, owner = c.section.Owner, tables = c.section.OwnTables,
          ctes = c.section.OwnCTEs, columns, linked = std::move(linked)](const PageEmit& emit) {
    Guarded("ResultSets", "HTMLString", [&] {
      Text rows;
      size_t next = 0;
      size_t i = 0;
      columns->ForEach([&](TextView name, const Text& description) {
        const bool isLinked = next < linked.size() && linked[next].first == i;
        const Text cell = isLinked ? linked[next++].second
                                   : GetReferencedTableViewHyperLink(generator, name, owner, tables, ctes);
        format.Row(cell, description, rows);
        if (rows.size() >= kRowStretch) {
          emit(rows);
          rows.clear();
        }
        ++i;
      });
      if (!rows.empty()) emit(rows);
    });
  };
}

void AppendColumns(const SetContext& c, const ResultSet& set, const ResultColumnsPtr& columns, const Text& desc,
                   PageFragment& out) {
  // Title first, in a statement of its own: the table's summary is the
  // title the formatter remembers.
  out.Append(c.format.Title(c.count, HTMLName(set.Key), set.PaginationClass));
  out.Append(desc);
  out.Append(c.format.Header(c.section.FullWidth, U""));
  out.AppendWriter(ColumnRows(c, columns));
  out.Append(c.format.CloseTable());
}

void AppendDeclaredColumns(const SetContext& c, const ResultSet& set, const ParameterDetails& declared,
                           const Text& desc, PageFragment& out) {
  ParameterSection parameters;
  parameters.Types = &c.generator.Context().Engine->UDTs();
  parameters.Self = c.section.Self;
  parameters.ObjectType = c.section.ObjectType;
  parameters.Title = c.format.ParameterizedHeader(c.count, HTMLName(set.Key));
  parameters.Description = desc;
  parameters.VariableTitle = c.format.ColumnName();
  Text syntax;
  out.Append(HTMLLayoutWithoutRequiredAndOutput(c.generator, declared, syntax, parameters));
  out.Append(U" <blockquote> ");
}

void AppendDataSources(const SetContext& c, const ResultSet& set, PageFragment& out) {
  const LinkDetailsPtr& sources = set.DataSourcesIfAny();
  if (!sources || sources->Count() == 0) {
    out.Append(c.format.NoDSFooter());
    return;
  }
  sources->SortByKey(1);
  Text html = c.format.DataSourceHeader(c.section.FullWidth, set.PaginationClass);
  vossary::Link& link = c.generator.Context().Engine->Formatter().Link();
  for (const auto& source : *sources) {
    link.Row(GetTableViewHyperLink(c.generator, source->ObjectName, c.section.Owner, c.section.OwnTables,
                                   c.section.OwnCTEs),
             GetTableViewDescription(c.generator, source->ObjectName, c.section.Owner), html);
  }
  out.Append(html + c.format.Footer());
}

void AppendSet(const SetContext& c, const ResultSet& set, PageFragment& out) {
  const Text desc = c.format.Description(set.Description);
  const ResultColumnsPtr& columns = set.ColumnsIfAny();
  const ParameterDetailsPtr& declared = set.ParameterizedColumnsIfAny();
  if (columns && columns->Count() > 0) {
    AppendColumns(c, set, columns, desc, out);
  } else if (declared && declared->Count() > 0) {
    AppendDeclaredColumns(c, set, *declared, desc, out);
  }
  AppendDataSources(c, set, out);
}

}  // namespace

PageFragment ResultSetsFragment(HTMLGenerator& generator, const ResultSets& resultSets,
                                const ResultSetSection& section) {
  return Guarded("ResultSets", "HTMLString", [&] {
    PageFragment out;
    const SetContext context{generator, section, generator.Context().Engine->Formatter().ResultSet(),
                             resultSets.Count()};
    for (int32_t i = 1; i <= context.count; ++i) {
      if (const ResultSetPtr set = resultSets.Find(platform::ToText(i))) AppendSet(context, *set, out);
    }
    return out;
  });
}

Text HTMLString(HTMLGenerator& generator, const ResultSets& resultSets, const ResultSetSection& section) {
  return ResultSetsFragment(generator, resultSets, section).Joined();
}

}  // namespace fendrake
