// The temporary tables and table variables of a code object's body: CREATE
// TABLE #t and DECLARE @t TABLE, kept with the object that makes them.
#include "engine/analysis/objects/TableParser.h"
#include "engine/analysis/statements/BodyAnalysis.h"
#include "engine/analysis/text/StatementText.h"
#include "engine/support/EngineDialect.h"
#include "engine/support/ParameterItems.h"
#include "engine/support/ParenthesisIndex.h"
#include "engine/support/PositionTests.h"
#include "engine/support/RegExpObject.h"
#include "engine/support/modErrorHandler.h"
#include "engine/support/modHost.h"

namespace fendrake {

namespace {

using platform::LowerAscii;
using platform::T;
using platform::TrimBlanks;

constexpr size_t kTableWordLength = 5;  // "table"

class DeclarationReader {
 public:
  DeclarationReader(const ParseContext& ctx, TableDetails& tables, TextView source, TextView help, TextView keySuffix)
      : ctx_(ctx), tables_(tables), source_(source), help_(help), keySuffix_(keySuffix) {}

  // The declarations that follow one DECLARE, separated by commas.
  void ReadAfter(TextView text, bool temporary) {
    for (;;) {
      LetHostRunOrStop();
      const Text declaration = GetParameter(text, owner());
      if (declaration.empty()) return;
      text = SkipBlanks(text.substr(declaration.size()));
      const bool another = StartsWith(text, U',');
      if (another) text = SkipBlanks(text.substr(1));
      Read(declaration, temporary);
      if (!another) return;
    }
  }

 private:
  const Text& owner() const { return *ctx_.CurrentObjectName; }

  void Create(const Text& statement) {
    ProcessTable(ctx_, statement, source_, help_, tables_, nullptr, nullptr, true, kLocalityTableVariable, keySuffix_);
  }

  void Read(TextView declaration, bool temporary) {
    const Text variable = GetExpression(declaration, owner());
    TextView remainder = RestAfter(declaration, variable.size());
    // DECLARE LOCAL TEMPORARY TABLE t (...): the first word was TABLE.
    if (temporary && EngineDialect() == kDialectSqlAnywhere) {
      Create(T("create table ") + Text(remainder));
      return;
    }
    Text typeWord = GetExpression(remainder, owner());
    if (LowerAscii(TrimBlanks(typeWord)) == U"as") {
      remainder = RestAfter(remainder, typeWord.size());
      typeWord = GetExpression(remainder, owner());
    }
    if (GetSoloWord(typeWord, true, owner()) != U"table") return;
    Create(T("create table ") + variable + T(" ") +
           Text(remainder.substr(std::min(kTableWordLength, remainder.size()))));
  }

  const ParseContext& ctx_;
  TableDetails& tables_;
  TextView source_;
  TextView help_;
  TextView keySuffix_;
};

}  // namespace

void ExtractTableVariablesFromDeclares(const ParseContext& ctx, TextView sql, TableDetails& tables, TextView source,
                                       TextView help, TextView keySuffix) {
  Guarded("HTMLGenerator", "ExtractTableVariablesFromDeclares", [&] {
    const GeneratorSettings& settings = ctx.Setting();
    if (!settings.ParseTables || !settings.IncludeTemps) return;
    const TextView pattern = EngineDialect() == kDialectSqlAnywhere
                                 ? U"\\bdeclare\\s+local\\s+temporary\\s+|\\bdeclare\\s+"
                                 : U"\\bdeclare\\s+";
    DeclarationReader reader(ctx, tables, source, help, keySuffix);
    PrefixState before(sql);
    const IndexedTextScope indexed(sql);
    for (const RegExpMatch& match : ExecutePattern(pattern, sql)) {
      before.AdvanceTo(match.FirstIndex + 1);
      if (before.InString()) continue;
      const bool temporary = LowerAscii(match.Value).find(U"temporary") != Text::npos;
      reader.ReadAfter(SkipBlanks(sql.substr(match.FirstIndex + match.Length)), temporary);
    }
    for (const TableDetailPtr& table : tables) {
      if (table->Locality == kLocalityPermanent) table->Locality = kLocalityTableVariable;
    }
  });
}

TableDetailsPtr ReadTemporaryTables(const ParseContext& ctx, TextView body, TextView source, TextView comments,
                                    TextView ownerPageKey) {
  auto tables = std::make_shared<TableDetails>();
  tables->SetCaseSensitive(ctx.IsCaseSensitive());
  const Text suffix = T("_") + Text(ownerPageKey);
  ProcessTable(ctx, body, source, comments, *tables, nullptr, nullptr, true, 0, suffix);
  const int32_t dialect = EngineDialect();
  if (dialect == kDialectSqlServer2000 || dialect == kDialectSqlAnywhere || dialect == kDialectSqlServer2005) {
    ExtractTableVariablesFromDeclares(ctx, body, *tables, source, comments, suffix);
  }
  return tables;
}

}  // namespace fendrake
