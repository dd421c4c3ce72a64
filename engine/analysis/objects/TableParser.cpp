#include "engine/analysis/objects/TableParser.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/analysis/descriptions/HeaderAnnotations.h"
#include "engine/analysis/objects/DropObject.h"
#include "engine/analysis/objects/IndexParser.h"
#include "engine/analysis/objects/ObjectParsers.h"
#include "engine/analysis/objects/TableDefinition.h"
#include "engine/analysis/text/OwnerSourceShare.h"
#include "engine/analysis/text/StatementText.h"
#include "engine/model/ObjectTypes.h"
#include "engine/support/BlockLocators.h"
#include "engine/support/EngineDialect.h"
#include "engine/support/HelpComments.h"
#include "engine/support/ObjectNames.h"
#include "engine/support/PositionTests.h"
#include "engine/support/QuotedValues.h"
#include "engine/support/RegExpObject.h"
#include "engine/support/modErrorHandler.h"
#include "engine/support/modHost.h"
#include "platform/SameText.h"

namespace fendrake {

namespace {

using platform::LowerAscii;
using platform::T;
using platform::TrimBlanks;

constexpr TextView kStatementPattern = U"(\\bcreate|\\balter|\\brecreate)\\s+table\\b\\s*(as\\s+)*";
constexpr TextView kAnywhereStatementPattern =
    U"(\\bcreate|\\balter|\\brecreate)\\s+(global\\s+temporary\\s+)?table\\b\\s*(as\\s+)*";
constexpr TextView kLabel = U"Table";

bool IsTemporaryLocality(int32_t locality) {
  return locality == kLocalityLocalTemporary || locality == kLocalityGlobalTemporary ||
         locality == kLocalityTableVariable;
}

// The alteration of an ALTER TABLE: up to the next statement. A statement
// keyword that is the alteration's own (DROP at its head) or part of a
// referential action (ON DELETE, ON UPDATE) does not end it.
Text AlterationText(TextView rest) {
  Text taken;
  TextView remaining = rest;
  for (;;) {
    size_t count = 0;
    if (!FindStartOfNextCommand(remaining, count)) {
      taken += remaining;
      return taken;
    }
    const TextView before = TrimView(remaining.substr(0, count));
    const size_t blank = before.rfind(kBlank);
    const bool ownKeyword =
        blank == TextView::npos || platform::EqualsNoCase(TrimView(before.substr(blank + 1)), U"on");
    if (!ownKeyword) {
      taken += remaining.substr(0, count);
      return taken;
    }
    taken += remaining.substr(0, count + 1);
    remaining = SkipBlanks(remaining.substr(count + 1));
  }
}

class TableReader {
 public:
  TableReader(const ParseContext& ctx, TextView source, TextView help, TableDetails& tables, IndexDetails* indices,
              TOCData* objectIndex, bool nested, int32_t locality, TextView keySuffix)
      : ctx_(ctx),
        source_(source),
        help_(HelpWithTags(help)),
        tables_(tables),
        indices_(indices),
        objectIndex_(objectIndex),
        nested_(nested),
        locality_(locality),
        keySuffix_(keySuffix),
        dialect_(EngineDialect()) {
    stored_.SetCaseSensitive(true);
  }

  // The table being read, for error texts.
  const Text& CurrentName() const { return name_; }

  void Read(TextView sql) {
    const TextView pattern =
        dialect_ == kDialectSqlAnywhere && locality_ == 0 ? kAnywhereStatementPattern : kStatementPattern;
    const std::vector<RegExpMatch> statements = StatementsOutsideLiterals(sql, pattern);
    for (size_t i = 0; i < statements.size(); ++i) {
      const RegExpMatch& match = statements[i];
      // Nothing a statement reads lies beyond the next one.
      const size_t start = match.FirstIndex + match.Length;
      const size_t end = i + 1 < statements.size() ? statements[i + 1].FirstIndex : sql.size();
      ReadStatement(LowerAscii(match.Value), sql.substr(start, end - start));
    }
  }

 private:
  void ReportDynamicTable() const {
    WriteLog(T("Attempt to process a dynamically created table in file [") + ctx_.CurrentFileName() +
                 T("].  Dynamically created tables are not supported in this version of Cartalune."),
             0);
  }

  // A statement inside a string literal is dynamic SQL, which is not read.
  std::vector<RegExpMatch> StatementsOutsideLiterals(TextView sql, TextView pattern) const {
    std::vector<RegExpMatch> found;
    PrefixState before(sql);
    for (RegExpMatch& match : ExecutePattern(pattern, sql)) {
      before.AdvanceTo(match.FirstIndex + 1);
      if (before.InString()) {
        ReportDynamicTable();
        continue;
      }
      found.push_back(std::move(match));
    }
    return found;
  }

  // Permanent tables only from table batches; temporary tables and table
  // variables only inside the objects that create them.
  bool Taken(const Text& name, bool temporary) const {
    if (name.empty()) return false;
    const bool permanentName = IsTempObject(name, kLabel) == kLocalityPermanent;
    if ((!permanentName || temporary) && nested_ && ctx_.Setting().IncludeTemps) return true;
    return permanentName && !temporary && !nested_;
  }

  void ReadStatement(const Text& word, TextView after) {
    TextView rest = SkipBlanks(after);
    Text span;
    const Text identifier = GetIdentifer(rest, span, kLabel);
    const Text name = DefinedObjectName(identifier, true);
    rest = SkipBlanks(rest.substr(std::min(span.size(), rest.size())));
    name_ = name;
    if (indices_) *ctx_.CurrentObjectName = name;
    const bool creates = !word.starts_with(U"alter");
    if (dialect_ == kDialectFirebird && creates && !StartsWith(rest, U'(')) {
      const size_t open = rest.find(U'(');
      if (open == TextView::npos) {
        WriteLog(T("Unable to locate the start of column list in table [") + name + T("] in file [") +
                     ctx_.CurrentFileName() + T("]"),
                 0);
      } else {
        rest = rest.substr(open);
      }
    }
    const bool temporary = IsTemporaryLocality(locality_) || word.find(U"temporary") != Text::npos;
    if (!Taken(name, temporary)) return;
    ctx_.Sink().CurrentTable(name);
    LetHostRunOrStop();
    // The owner's source is the same for every table of this call: tested once.
    if (!override_) override_ = OverrideMarker(source_, ctx_.Setting().ForceOverride);
    *ctx_.CurrentOverride = *override_;
    const TableDetailPtr table = creates ? Create(word, name, rest, temporary) : Alter(name, rest);
    if (table) AddAppliesToHelp(ctx_, help_, name, kTypeTable, table->IconIndex, table->IndexKeyString());
  }

  // RECREATE: the old table goes, with its indices. A code object's own
  // list has no entries in the object index, which it is not given.
  void DropOld(const Text& name) {
    const DocumentedObjectPtr dropped = DropObject(tables_, objectIndex_, name);
    if (!dropped || !indices_) return;
    IndicesByTable byTable(*indices_);
    DropIndicesOfTable(byTable, name, dropped.get(), {objectIndex_});
  }

  // A temporary statement (SQL Anywhere's GLOBAL TEMPORARY) whose name
  // does not say what it is makes a global temporary table.
  int32_t CreateLocality(const Text& name, bool temporary) const {
    if (locality_ == 0 && temporary && IsTempObject(name, kLabel) == kLocalityPermanent) {
      return kLocalityGlobalTemporary;
    }
    return locality_;
  }

  TableDetailPtr Create(const Text& word, const Text& name, TextView rest, bool temporary) {
    const GeneratorSettings& settings = ctx_.Setting();
    if (word.starts_with(U"recreate")) DropOld(name);
    WriteLog(T("Processing create for table [") + name + T("] located in file [") + ctx_.CurrentFileName() + T("]."),
             4);
    TableDetailPtr table = tables_.Add(name, {}, settings.IncludeTemps, CreateLocality(name, temporary));
    // Set before the page key is used anywhere (the contents entries of the
    // owner's applies-to groups link to it).
    if (!keySuffix_.empty()) table->SetIndexKeySuffix(keySuffix_);
    if (objectIndex_) objectIndex_->Add(name, {}, table->IndexKeyString())->ObjectType = kTypeTable;
    table->Override = *ctx_.CurrentOverride;
    table->Name = name;
    if (settings.IncludeSource) SetSource(*table);
    stored_.Add(name, {});
    table->SourceFilename = ctx_.CurrentFile();
    table->DefaultNull = settings.DefaultNull;
    InlineIndices declared;
    AddTableDetails(*table, rest, help_, true, &declared);
    table->AddHelp(help_);
    table->PageHeader = GetPageHeaderHelp(ctx_, help_, {});
    StoreInlineIndices(name, declared);
    return table;
  }

  // The indices a table batch declares in the table's definition are
  // documented as CREATE INDEX would document them; a code object's own
  // tables keep none.
  void StoreInlineIndices(const Text& tableName, const InlineIndices& found) {
    if (!indices_ || !objectIndex_) return;
    for (const InlineIndex& index : found) {
      const IndexKind kind = KindOf(index.Kind);
      // A column's own index covers that column.
      const TextView list = !index.ColumnName.empty() ? TextView(index.ColumnName)
                            : kind.WholeTable         ? TextView()
                                                      : TextView(index.Columns);
      const AttributesPtr columns = IndexColumns(list, index.Name, ctx_.IsCaseSensitive());
      StoreIndex(ctx_, *indices_, *objectIndex_, {index.Name, tableName, kind, columns}, source_, help_);
    }
  }

  // A local table shows its owner's whole source: the tables of one owner
  // share one copy of it instead of each holding its own.
  void SetSource(TableDetail& table) {
    if (!nested_) {
      table.Source = Text(source_);
      return;
    }
    if (!ownerSource_) ownerSource_ = SharedOwnerSource();
    table.OwnerSource = ownerSource_;
  }

  // The copy an earlier call stored for the same owner, else a new one;
  // looked up once per call, not once per table.
  std::shared_ptr<const Text> SharedOwnerSource() const {
    for (const TableDetailPtr& other : tables_) {
      if (other->OwnerSource && platform::SameText(*other->OwnerSource, source_)) return other->OwnerSource;
    }
    return SharedOwnerText(source_);
  }

  TableDetailPtr Alter(const Text& name, TextView rest) {
    WriteLog(T("Processing alter for table [") + name + T("] located in file [") + ctx_.CurrentFileName() + T("]."), 4);
    TableDetailPtr table = tables_.Find(name, true);
    if (!table) {
      WriteLog(T("Unable to alter table: ") + name + T(" in file: ") + ctx_.CurrentFileName() +
                   T(" as table has not been created."),
               8);
      return nullptr;
    }
    InlineIndices declared;
    AlterTableDefintion(*table, AlterationText(rest), help_, &declared);
    StoreInlineIndices(name, declared);
    if (!stored_.Exists(name)) {
      if (ctx_.Setting().IncludeSource) {
        if (table->Source.empty() && table->OwnerSource) table->Source = *std::exchange(table->OwnerSource, nullptr);
        table->Source += T("\r\n\r\n") + Text(source_);
      }
      stored_.Add(name, {});
      table->AddHelp(help_);
      table->PageHeader = GetPageHeaderHelp(ctx_, help_, table->PageHeader);
    }
    return table;
  }

  const ParseContext& ctx_;
  TextView source_;
  // Every reader of it looks for "##" tags: empty when the comments hold none,
  // so that each table does not search the owner's comments again.
  TextView help_;
  TableDetails& tables_;
  IndexDetails* indices_;
  TOCData* objectIndex_;
  bool nested_;
  int32_t locality_;
  TextView keySuffix_;
  int32_t dialect_;
  // The tables whose source this call has stored.
  Attributes stored_;
  std::shared_ptr<const Text> ownerSource_;
  std::optional<bool> override_;
  Text name_;
};

}  // namespace

void ProcessTable(const ParseContext& ctx, TextView sql, TextView source, TextView help, TableDetails& tables,
                  IndexDetails* indices, TOCData* objectIndex, bool nested, int32_t locality, TextView keySuffix) {
  TableReader reader(ctx, source, help, tables, indices, objectIndex, nested, locality, keySuffix);
  try {
    reader.Read(sql);
  } catch (...) {
    RaiseWithPrefix("HTMLGenerator", "ProcessTable", ErrorForm::Table, reader.CurrentName());
  }
}

void ProcessTable(const ParseContext& ctx, Text& code, TextView batch, TextView comments) {
  IndexDetails* indices = ctx.DocumentedIndices ? EnsureCreated(*ctx.DocumentedIndices).get() : nullptr;
  ProcessTable(ctx, code, batch, comments, *EnsureCreated(*ctx.DocumentedTables), indices,
               EnsureCreated(*ctx.ObjectIndex).get(), false, 0);
}

}  // namespace fendrake
