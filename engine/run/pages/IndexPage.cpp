#include "engine/run/pages/IndexPage.h"

#include "engine/model/ObjectTypes.h"
#include "engine/run/RunContext.h"
#include "engine/run/linking/ObjectLookups.h"
#include "engine/support/HTMLText.h"
#include "engine/run/pages/PageFrame.h"
#include "engine/support/EngineDialect.h"
#include "engine/support/ScanText.h"
#include "engine/support/modErrorHandler.h"
#include "fendrake/HTMLGenerator.h"

namespace fendrake {

using platform::T;
using platform::Text;
using platform::TextView;

namespace {

// Position of the kind in the standard section list; its key is "Indices".
constexpr size_t kIndexSectionIndex = 6;

// The description of an index column: its own, else that of the column it
// names in the table, else in the view's first result set.
Text ColumnDescription(const AttributeItem& column, TableDetail* table, ViewDetail* view) {
  if (!column.Value.empty()) return column.Value;
  const Text named = IndexedColumnName(column.Key);
  if (table) {
    if (const ColumnPtr found = table->Columns()->Find(named)) return found->Description;
  }
  if (view) {
    if (const ResultSetPtr first = view->ResultSets()->Find(U"1")) {
      if (first->Columns()->Exists(named)) return first->Columns()->Item(named)->Value;
    }
  }
  return {};
}

Text ColumnSection(HTMLGenerator& generator, IndexDetail& index, TableDetail* table, ViewDetail* view) {
  const AttributesPtr& columns = index.ColumnsIfAny();
  if (!columns || columns->Count() == 0) return {};
  const vossary::Index& format = generator.Context().Engine->Formatter().Index();
  Text out = format.Title(U"") + format.ColumnHeader(U"");
  for (const AttributeItemPtr& column : columns->Items()) {
    format.ColumnRow(HTMLName(column->Key), ColumnDescription(*column, table, view), out);
  }
  return out + format.ColumnFooter();
}

// The contents groups of the index's kind, then the section itself.
void FileIndex(HTMLGenerator& generator, const IndexDetail& index, const Text& entry, const Text& pageName) {
  const Text section = T(kStandardSectionKeys[kIndexSectionIndex]);
  if (index.IsXML) FileInContents(generator, section + T("__XML"), entry, pageName, index);
  if (index.Unique) FileInContents(generator, section + T("__Unique"), entry, pageName, index);
  FileInContents(generator, section + (index.Clustering != 0 ? T("__Non clustered") : T("__Clustered")), entry,
                 pageName, index);
  FileInContents(generator, section, entry, pageName, index);
}

void BuildIndexPage(HTMLGenerator& generator, const Text& name, const Text& pageName, bool overrideFlag,
                    IndexDetail& index, TableDetail* table, ViewDetail* view) {
  RunContext& run = generator.Context();
  vossary::General& formatter = run.Engine->Formatter();
  auto& names = formatter.TypeName();
  const Text entry = name + formatter.Index().OnName() + index.TableName;
  PagePlaceholders fills;
  FillCommonPlaceholders(generator, fills,
                         {name, index.Description, ObjectTypeText(generator, names.Index()), index.PageHeader,
                          run.Model.StandardSectionCaptions[kIndexSectionIndex]});
  fills.Fill(U"##TemplateTitle", HTMLName(entry));
  fills.Fill(U"##TemplateColumns", ColumnSection(generator, index, table, view));
  FileIndex(generator, index, entry, pageName);
  PageMenu menu;
  menu.Name = name;
  menu.AppliesTo = AppliesToListing(generator, entry, name);
  menu.SeeAlso = SeeAlsoTopics(index.SeeAlsoListIfAny().get());
  menu.PageName = pageName;
  menu.ShowSource = !index.Source.empty();
  const Text caption = table ? names.Table() : view ? names.View() : names.ObjectName();
  fills.Fill(U"##TemplateProperties",
             formatter.Index().Properties(caption, GetTableViewHyperLink(generator, index.TableName, {}, nullptr, nullptr),
                                          index.Unique, index.Clustering == 0, index.IsXML,
                                          EngineDialect() == kDialectSqlServer2005));
  FinishObjectPage(generator, run.Templates.Index, fills, menu, overrideFlag);
}

bool IsSortWord(TextView word) {
  const Text folded = UnmaskedText(word);
  return platform::EqualsNoCase(folded, U"asc") || platform::EqualsNoCase(folded, U"desc");
}

}  // namespace

Text IndexedColumnName(TextView indexColumn) {
  const TextView column = TrimView(indexColumn);
  const size_t blank = column.rfind(U' ');
  if (blank == TextView::npos || !IsSortWord(column.substr(blank + 1))) return Text(column);
  return Text(TrimView(column.substr(0, blank)));
}

void WriteIndexHTML(HTMLGenerator& generator, const Text& name, const Text& pageName, bool overrideFlag,
                    IndexDetail& index, TableDetail* table, ViewDetail* view) {
  if (name.empty()) return;
  BuildPageGuarded(generator, PageFailure("WriteIndexHTML", U"Index", name, index.HTMLFileName()),
                   [&] { BuildIndexPage(generator, name, pageName, overrideFlag, index, table, view); });
}

}  // namespace fendrake
