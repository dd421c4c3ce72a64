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

constexpr TextView kOnPattern = U"\\s+on\\s+";
constexpr TextView kNameLabel = U"Index";

Text CleanName(Text name) {
  size_t removed = 0;
  GetCleanedObjectName(name, removed, false, true);
  return name;
}

// What the words before INDEX say of the index.
struct IndexKind {
  bool Unique = false;
  bool IsXML = false;
  int32_t Clustering = 1;
};

IndexKind KindOf(TextView head) {
  const Text words = LowerAscii(head);
  IndexKind kind;
  kind.Unique = words.find(U"unique") != Text::npos;
  kind.IsXML = words.find(U"xml") != Text::npos;
  if (words.find(U"nonclustered") == Text::npos && words.find(U"clustered") != Text::npos) kind.Clustering = 0;
  return kind;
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
    const Text name = CleanName(GetIdentifer(statement, span, kNameLabel));
    *ctx_.CurrentObjectName = name;
    if (name.empty()) return;
    ctx_.Sink().CurrentIndex(name);
    LetHostRun();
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
    const Text table = CleanName(GetIdentifer(afterOn, span, name));
    Store(kind, name, table, Columns(name, afterOn));
  }

  // The column list in parentheses after the table name; none, with a
  // log line, when the statement has no such list.
  AttributesPtr Columns(const Text& name, TextView rest) const {
    AttributesPtr columns = NewParserList(ctx_.IsCaseSensitive());
    const size_t open = rest.find(U'(');
    const size_t close = rest.find(U')');
    if (open == TextView::npos || close == TextView::npos || close < open) {
      WriteLog(T("ProcessIndex: Unable to locate columns for index: ") + name + T(" in file: ") +
                   ctx_.CurrentFileName(),
               0);
      return columns;
    }
    size_t endPos = 0;
    const Text list = GetParenValue(rest, endPos, false, name);
    TextView items = TrimView(list);
    while (!items.empty()) {
      LetHostRun();
      const Text column = GetParameter(items, name);
      // A statement keyword gives no item: the list ends there.
      if (column.empty()) break;
      items = TrimView(items.substr(std::min(column.size(), items.size())));
      if (StartsWith(items, U',')) items = TrimView(items.substr(1));
      columns->Add(CleanName(column), {});
    }
    return columns;
  }

  void Store(const IndexKind& kind, const Text& name, const Text& table, const AttributesPtr& columns) {
    const GeneratorSettings& settings = ctx_.Setting();
    const Text key = IndexKeyName(table, name);
    const IndexDetailPtr index = indices_.Add(key, {});
    WriteLog(T("Processing index [") + key + T("] located in file [") + ctx_.CurrentFileName() + T("]."), 4);
    objectIndex_.Add(key, {}, index->IndexKeyString())->ObjectType = kTypeIndex;
    index->Name = name;
    index->Unique = kind.Unique;
    index->Clustering = kind.Clustering;
    index->Override = *ctx_.CurrentOverride;
    index->TableName = table;
    index->IsXML = kind.IsXML;
    index->Columns() = columns;
    if (settings.IncludeSource) index->Source = Text(statementSource_);
    index->SourceFilename = ctx_.CurrentFileName();
    index->AddHelp(help_);
    index->PageHeader = GetPageHeaderHelp(ctx_, help_, index->PageHeader);
    AddAppliesToHelp(ctx_, help_, *ctx_.CurrentObjectName, kTypeIndex, index->IconIndex, index->IndexKeyString());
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

void ProcessIndex(const ParseContext& ctx, Text& code, TextView batch, TextView comments) {
  try {
    IndexReader(ctx, batch, comments).Read(code);
  } catch (...) {
    RaiseWithPrefix("HTMLGenerator", "ProcessIndex", ErrorForm::Index, *ctx.CurrentObjectName);
  }
}

}  // namespace fendrake
