// ProcessIndex: each CREATE INDEX statement of an index batch becomes one
// documented index with its table, its columns (a sort word stays with its
// column), uniqueness, clustering and XML kind, and an object index entry.
#include "engine/analysis/objects/IndexParser.h"

#include <vector>

#include "engine/analysis/descriptions/HeaderAnnotations.h"
#include "engine/analysis/objects/ObjectParsers.h"
#include "engine/model/ObjectTypes.h"
#include "engine/support/BlockLocators.h"
#include "engine/support/ObjectNames.h"
#include "engine/support/ParameterItems.h"
#include "engine/support/QuotedValues.h"
#include "engine/support/RegExpObject.h"
#include "engine/support/ScanText.h"
#include "engine/support/Words.h"
#include "engine/support/modErrorHandler.h"
#include "engine/support/modHost.h"

namespace fendrake {

namespace {

using platform::LowerAscii;
using platform::T;

constexpr TextView kOnPattern = U"\\s+on" SQL_NAME_KEYWORD_END;
constexpr TextView kNameLabel = U"Index";

Text CleanName(Text name) {
  size_t removed = 0;
  GetCleanedObjectName(name, removed, false, true);
  return name;
}

// The statement ends where the next statement begins: an index never takes
// the table or the columns of what follows it.
TextView OwnText(TextView rest) {
  size_t next = 0;
  return FindStartOfNextCommand(rest, next) ? rest.substr(0, next) : rest;
}

// The source of each statement when the source holds the statements
// exactly as the code does: from one statement to the next, the first
// with what precedes it. Otherwise (a statement inside a comment or a
// literal) every statement has the whole source. Each index keeping the
// whole source of a batch of many would grow with the square of the batch.
std::vector<TextView> StatementSources(TextView source, size_t statements) {
  const RegExpMatches found = ExecutePattern(kCreateIndexPattern, source);
  if (found.size() != statements) return std::vector<TextView>(statements, source);
  std::vector<TextView> sources;
  for (size_t i = 0; i < found.size(); ++i) {
    const size_t start = i == 0 ? 0 : found[i].FirstIndex;
    const size_t end = i + 1 < found.size() ? found[i + 1].FirstIndex : source.size();
    sources.push_back(source.substr(start, end - start));
  }
  return sources;
}

class IndexReader {
 public:
  IndexReader(const ParseContext& ctx, TextView source, TextView help)
      : ctx_(ctx),
        source_(source),
        help_(help),
        indices_(*EnsureCreated(*ctx.DocumentedIndices)),
        objectIndex_(*EnsureCreated(*ctx.ObjectIndex)),
        // Every statement of the batch shares its source: read the marker
        // once, not once per statement.
        override_(OverrideMarker(source, ctx.Setting().ForceOverride)) {}

  void Read(TextView code) {
    const RegExpMatches statements = ExecutePattern(kCreateIndexPattern, code);
    if (statements.empty()) {
      WriteLog(T("Process index called but no indicies found.  File: ") + ctx_.CurrentFileName(), 0);
      return;
    }
    const std::vector<TextView> sources =
        ctx_.Setting().IncludeSource ? StatementSources(source_, statements.size()) : std::vector<TextView>();
    for (size_t i = 0; i < statements.size(); ++i) {
      const RegExpMatch& match = statements[i];
      statementSource_ = sources.empty() ? TextView() : sources[i];
      const size_t start = std::min(code.size(), match.FirstIndex + match.Length);
      const size_t end = i + 1 < statements.size() ? statements[i + 1].FirstIndex : code.size();
      ReadStatement(KindOf(match.Value), code.substr(start, end > start ? end - start : 0));
    }
  }

 private:
  void ReadStatement(const IndexKind& kind, TextView statement) {
    Text span;
    const Text identifier = GetIdentifer(statement, span, kNameLabel);
    const Text name = CleanName(identifier);
    *ctx_.CurrentObjectName = name;
    if (name.empty()) return;
    ctx_.Sink().CurrentIndex(name);
    LetHostRunOrStop();
    *ctx_.CurrentOverride = override_;
    const TextView rest = OwnText(statement.substr(std::min(span.size(), statement.size())));
    const RegExpMatches on = ExecutePattern(kOnPattern, rest, false);
    if (on.empty()) {
      WriteLog(T("ProcessIndex: Unable to locate table name for index: [") + name + T("] in file: ") +
                   ctx_.CurrentFileName() + T(".  Index will not be added."),
               0);
      return;
    }
    const TextView afterOn = rest.substr(std::min(rest.size(), on.front().FirstIndex + on.front().Length));
    const Text tableIdentifier = GetIdentifer(afterOn, span, name);
    const Text table = CleanName(tableIdentifier);
    const AttributesPtr columns = kind.WholeTable ? NewParserList(ctx_.IsCaseSensitive()) : Columns(name, afterOn);
    StoreIndex(ctx_, indices_, objectIndex_, {name, table, kind, columns}, statementSource_, help_);
  }

  // The column list in parentheses after the table name; none, with a
  // log line, when the statement has no such list.
  AttributesPtr Columns(const Text& name, TextView rest) const {
    const size_t open = rest.find(U'(');
    const size_t close = rest.find(U')');
    if (open == TextView::npos || close == TextView::npos || close < open) {
      WriteLog(T("ProcessIndex: Unable to locate columns for index: ") + name + T(" in file: ") +
                   ctx_.CurrentFileName(),
               0);
      return NewParserList(ctx_.IsCaseSensitive());
    }
    size_t endPos = 0;
    return IndexColumns(GetParenValue(rest, endPos, false, name), name, ctx_.IsCaseSensitive());
  }

  const ParseContext& ctx_;
  TextView source_;
  TextView statementSource_;
  TextView help_;
  IndexDetails& indices_;
  TOCData& objectIndex_;
  bool override_;
};

}  // namespace

IndexKind KindOf(TextView words) {
  const Text lowered = LowerAscii(words);
  IndexKind kind;
  kind.Unique = lowered.find(U"unique") != Text::npos;
  kind.IsXML = lowered.find(U"xml") != Text::npos;
  if (lowered.find(U"nonclustered") == Text::npos && lowered.find(U"clustered") != Text::npos) kind.Clustering = 0;
  kind.WholeTable = kind.Clustering == 0 && lowered.find(U"columnstore") != Text::npos;
  return kind;
}

AttributesPtr IndexColumns(TextView list, TextView indexName, bool caseSensitive) {
  AttributesPtr columns = NewParserList(caseSensitive);
  TextView items = TrimView(list);
  while (!items.empty()) {
    LetHostRunOrStop();
    const Text column = GetParameter(items, indexName);
    // A statement keyword gives no item: the list ends there.
    if (column.empty()) break;
    items = TrimView(items.substr(std::min(column.size(), items.size())));
    if (StartsWith(items, U',')) items = TrimView(items.substr(1));
    columns->Add(CleanName(column), {});
  }
  return columns;
}

void StoreIndex(const ParseContext& ctx, IndexDetails& indices, TOCData& objectIndex, const IndexDefinition& index,
                TextView source, TextView help) {
  const GeneratorSettings& settings = ctx.Setting();
  const Text key = IndexKeyName(index.TableName, index.Name);
  const IndexDetailPtr stored = indices.Add(key, {});
  WriteLog(T("Processing index [") + key + T("] located in file [") + ctx.CurrentFileName() + T("]."), 4);
  objectIndex.Add(key, {}, stored->IndexKeyString())->ObjectType = kTypeIndex;
  stored->Name = index.Name;
  stored->Unique = index.Kind.Unique;
  stored->Clustering = index.Kind.Clustering;
  stored->Override = *ctx.CurrentOverride;
  stored->TableName = index.TableName;
  stored->IsXML = index.Kind.IsXML;
  stored->Columns() = index.Columns;
  if (settings.IncludeSource) stored->Source = Text(source);
  stored->SourceFilename = ctx.CurrentFile();
  stored->AddHelp(help);
  stored->PageHeader = GetPageHeaderHelp(ctx, help, stored->PageHeader);
  AddAppliesToHelp(ctx, help, index.Name, kTypeIndex, stored->IconIndex, stored->IndexKeyString());
}

void ProcessIndex(const ParseContext& ctx, Text& code, TextView batch, TextView comments) {
  try {
    IndexReader(ctx, batch, comments).Read(code);
  } catch (...) {
    RaiseWithPrefix("HTMLGenerator", "ProcessIndex", ErrorForm::Index, *ctx.CurrentObjectName);
  }
}

}  // namespace fendrake
