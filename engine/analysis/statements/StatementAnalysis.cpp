#include "engine/analysis/statements/StatementAnalysis.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <vector>

#include "engine/analysis/statements/BodyAnalysis.h"
#include "engine/analysis/statements/DynamicTerms.h"
#include "engine/support/KeywordEnd.h"
#include "engine/analysis/text/StatementText.h"
#include "engine/analysis/text/TableHints.h"
#include "engine/analysis/text/XQueryMethods.h"
#include "engine/support/EngineDialect.h"
#include "engine/support/Keywords.h"
#include "engine/support/ObjectNames.h"
#include "engine/support/ParenthesisIndex.h"
#include "engine/support/PatternSearch.h"
#include "engine/support/QuoteParityIndex.h"
#include "engine/support/RegExpObject.h"
#include "engine/support/ScanText.h"
#include "engine/support/modErrorHandler.h"
#include "engine/support/modHost.h"

namespace fendrake {
namespace {

using platform::T;

TextView ExecPattern() {
  switch (EngineDialect()) {
    case kDialectFirebird:
      return U"\\bexecute\\s+procedure\\s+|\\bexecute\\s+(statement\\s+|block\\s+)";
    case kDialectSqlAnywhere:
      return U"\\s+call\\s+|\\s+exec(ute)?\\s+(immediate\\s+(with\\s+(quotes|escapes)\\s+(on\\s+|off\\s+)?)?)?";
    default:
      // «EXEC(@sql)», «EXEC[dbo].[p]» run as they do with a blank.
      return U"\\s+exec(ute)?" SQL_KEYWORD_END;
  }
}

const Text& ObjectOf(const ParseContext& ctx) { return *ctx.CurrentObjectName; }

template <class F>
decltype(auto) GuardedStep(const ParseContext& ctx, std::string_view proc, ErrorForm form, F&& body) {
  return Guarded("HTMLGenerator", proc, std::forward<F>(body), form, ObjectOf(ctx));
}

enum class CallKind { Skip, Call, ExecuteSql, Dynamic };

CallKind Classify(TextView name) {
  if (IsExecuteSqlName(name)) return CallKind::ExecuteSql;
  if (StartsWith(name, U'(') || StartsWith(name, U'@') || StartsWith(name, U'\'')) return CallKind::Dynamic;
  if (platform::EqualsNoCase(name, U"on") || platform::EqualsNoCase(name, U"as")) return CallKind::Skip;
  return CallKind::Call;
}

// The called name after an EXEC keyword: "@rc = dbo.p" gives dbo.p.
Text CalledName(TextView text, TextView objectName) {
  if (StartsWith(text, U'@')) {
    const Text word = GetSoloWord(text, false, objectName);
    const TextView rest = RestAfter(text, word.size());
    if (StartsWith(rest, U'=')) text = RestAfter(rest, 1);
  }
  Text span;
  return platform::TrimBlanks(GetIdentifer(text, span, objectName));
}

class ExecScan {
 public:
  ExecScan(const ParseContext& ctx, Attributes& execs) : ctx_(ctx), execs_(execs) {
    numbering_.SetCaseSensitive(execs.CaseSensitive());
    numbering_.SetTrimString(false);
  }

  // One EXEC keyword ending before `text`; true when it records something.
  bool Match(TextView keyword, TextView text) {
    if (EngineDialect() == kDialectFirebird) {
      if (platform::LowerAscii(keyword).find(U"block") != Text::npos) return false;
      if (platform::LowerAscii(keyword).find(U"statement") != Text::npos) return Dynamic();
    }
    const Text name = CalledName(text, ObjectOf(ctx_));
    if (name.empty() || IsRunTimeName(name, ObjectOf(ctx_))) return false;
    switch (Classify(name)) {
      case CallKind::Skip:
        return false;
      case CallKind::Dynamic:
        return Dynamic();
      case CallKind::ExecuteSql:
        *ctx_.Flags.UsesExecuteSQL = true;
        *ctx_.Flags.DynamicContent = true;
        break;
      case CallKind::Call:
        break;
    }
    execs_.Add(name, U" ");
    return true;
  }

 private:
  bool Dynamic() {
    *ctx_.Flags.DynamicContent = true;
    const Text key = T("Dynamic SQL #") + platform::ToText(numbering_.Count() + 1);
    numbering_.Add(key, {});
    if (ctx_.Setting().IncludeDynamicSQLInOutput) execs_.Add(key, U" ");
    return true;
  }

  const ParseContext& ctx_;
  Attributes& execs_;
  Attributes numbering_;
};

bool AnyMatches(TextView sql, std::initializer_list<TextView> patterns) {
  return std::any_of(patterns.begin(), patterns.end(), [&](TextView pattern) { return TestPattern(pattern, sql); });
}

// The privilege lists of GRANT, DENY and REVOKE statements: [start, end)
// from the keyword to the ON, TO or FROM that ends the list. An INSERT,
// UPDATE or DELETE there names a permission, not a change of data.
std::vector<std::pair<size_t, size_t>> PrivilegeLists(TextView sql) {
  std::vector<std::pair<size_t, size_t>> lists;
  PatternCursor keywords(U"\\b(grant|deny|revoke)\\s+", sql);
  while (const auto keyword = keywords.Next()) {
    PatternCursor ends(U"\\b(on|to|from)\\b", sql.substr(keyword->second));
    const auto end = ends.Next();
    lists.emplace_back(keyword->first, end ? keyword->second + end->first : sql.size());
  }
  return lists;
}

// The lists start in order and, each ending at the first ON, TO or FROM
// after its keyword, end in order too: the last one starting at or before
// the position is the only one that can hold it.
bool InAnyList(const std::vector<std::pair<size_t, size_t>>& lists, size_t position) {
  const auto after = std::upper_bound(lists.begin(), lists.end(), position,
                                      [](size_t p, const auto& list) { return p < list.first; });
  return after != lists.begin() && position < std::prev(after)->second;
}

TextView FunctionPattern() {
  if (EngineDialect() == kDialectFirebird) return U"\\s*(['\\[]\\s*)?\\w+(['\\]]\\s*)?\\s*\\(";
  // A bracketed owner may follow a keyword directly («FROM[dbo].[fn](1)»):
  // the match then begins at its bracket.
  return U"(?:[\\.\\s\\(=]|\\[(?<=\\w\\[))(['\\[]\\s*)?\\w+(\\s*['\\]])?\\s*\\.\\s*(['\\[]\\s*)?\\w+(['\\]]\\s*)?\\s*"
         U"\\(";
}

// The function name of a match: without its "(" and one leading ".", "("
// and "=".
Text FunctionName(TextView match) {
  TextView name = TrimView(match);
  if (EndsWith(name, U'(')) name = TrimView(name.substr(0, name.size() - 1));
  for (const char32_t lead : {U'.', U'(', U'='}) {
    if (StartsWith(name, lead)) name = TrimView(name.substr(1));
  }
  return Text(name);
}

// open: where the "(" after the name stands.
bool SkipFunction(TextView sql, size_t start, size_t open, const Text& name, TextView objectName) {
  // «HAVING SUM(b) > 0.» before «OPTION (»: the dot is the number's own.
  if (const size_t dot = name.find(U'.'); dot != Text::npos && EndsInDecimalPoint(TextView(name).substr(0, dot + 1))) {
    return true;
  }
  // The word before the name: up to the character the match begins with,
  // or, when the name follows a keyword directly, up to the name.
  const bool joined = sql[start] == U'[';
  const Text before = platform::TrimBlanks(GetEndPhrase(sql.substr(0, joined ? start : start + 1), objectName));
  if (IsSysObject(before)) return true;
  // FROM dbo.Orders (NOLOCK): a table with its hints.
  if (IsTableHintGroup(sql, open)) return true;
  const int32_t dialect = EngineDialect();
  if (dialect == kDialectSqlServer2005 && EndsInXQueryMethod(name, objectName)) return true;
  if (dialect == kDialectFirebird) {
    Text bare = name;
    size_t removed = 0;
    GetCleanedObjectName(bare, removed);
    if (IsFirebirdBuiltIn(bare)) return true;
  }
  return false;
}

}  // namespace

bool IsExecuteSqlName(TextView name) {
  Text first, owner, object;
  GetTriplet(name, first, owner, object, {});
  size_t removed = 0;
  GetCleanedObjectName(object, removed);
  return platform::EqualsNoCase(object, U"sp_executesql");
}

bool IsFirebirdBuiltIn(TextView word) {
  static constexpr TextView kWords[] = {
      U"abs", U"acos", U"all", U"and", U"any", U"as", U"ascii_char", U"ascii_val", U"asin", U"atan", U"atan2",
      U"avg", U"between", U"bigint", U"bin_and", U"bin_not", U"bin_or", U"bin_shl", U"bin_shr", U"bin_xor",
      U"bit_length", U"blob", U"case", U"cast", U"ceil", U"ceiling", U"char", U"char_length", U"char_to_uuid",
      U"character", U"character_length", U"check", U"coalesce", U"collate", U"constraint", U"cos", U"cosh", U"cot",
      U"count", U"date", U"dateadd", U"datediff", U"decimal", U"decode", U"default", U"distinct", U"do",
      U"double", U"else", U"exists", U"exp", U"extract", U"first", U"float", U"floor", U"for", U"foreign",
      U"from", U"gen_id", U"gen_uuid", U"hash", U"if", U"iif", U"in", U"insert", U"int", U"integer", U"into",
      U"join", U"key", U"left", U"like", U"list", U"ln", U"log", U"log10", U"lower", U"lpad", U"max",
      U"maxvalue", U"min", U"minvalue", U"mod", U"not", U"nullif", U"numeric", U"octet_length", U"on", U"or",
      U"over", U"overlay", U"partition", U"pi", U"position", U"power", U"primary", U"rand", U"references",
      U"replace", U"returning_values", U"returns", U"reverse", U"right", U"round", U"rows", U"rpad", U"select",
      U"sign", U"sin", U"sinh", U"skip", U"smallint", U"some", U"sqrt", U"substring", U"sum", U"tan", U"tanh",
      U"then", U"time", U"timestamp", U"trim", U"trunc", U"unique", U"update", U"upper", U"using",
      U"uuid_to_char", U"values", U"varchar", U"when", U"where", U"while", U"with"};
  return std::any_of(std::begin(kWords), std::end(kWords),
                     [&](TextView item) { return platform::EqualsNoCase(word, item); });
}

bool AddExecutes(const ParseContext& ctx, TextView sql, Attributes& execs) {
  return GuardedStep(ctx, "AddExecutes", ErrorForm::Object, [&] {
    ExecScan scan(ctx, execs);
    bool found = false;
    PatternCursor cursor(ExecPattern(), sql);
    while (const auto match = cursor.Next()) {
      LetHostRunOrStop();
      const TextView keyword = sql.substr(match->first, match->second - match->first);
      found = scan.Match(keyword, sql.substr(match->second)) || found;
    }
    return found;
  });
}

bool CheckTransaction(const ParseContext& ctx, TextView sql) {
  return GuardedStep(ctx, "CheckTransaction", ErrorForm::Procedure, [&] {
    return MayHoldAnyWord(sql, {U"tran", U"commit", U"rollback"}) && AnyMatches(sql, {U"\\s+begin\\s+transaction\\s+|\\s+begin\\s+tran\\s+",
                            U"\\s+begin\\s+distributed\\s+transaction\\s+|\\s+begin\\s+distributed\\s+tran\\s+",
                            U"\\s+@@trancount\\s+", U"\\bcommit\\b\\s*;*|\\brollback\\b\\s*;*"});
  });
}

bool CheckCursor(const ParseContext& ctx, TextView sql) {
  return GuardedStep(ctx, "CheckCursor", ErrorForm::Procedure, [&] {
    return MayHoldAnyWord(sql, {U"cursor", U"current"}) && AnyMatches(sql, {U"\\s+declare\\s+\\S+\\s+cursor\\s+", U"\\s+declare\\s+\\S+\\s+insensitive\\s+cursor\\s+",
                            U"\\s+declare\\s+\\S+\\s+insensitive\\s+scroll\\s+cursor\\s+",
                            U"\\s+declare\\s+\\S+\\s+scroll\\s+insensitive\\s+cursor\\s+",
                            U"\\s+set\\s+\\S+\\s*=\\s*cursor\\s+", U"\\bas\\s+cursor\\s+", U"\\bwhere\\s+current\\s+of\\s+",
                            U"\\bcursor\\s+for\\s+"});
  });
}

void CheckNature(const ParseContext& ctx, TextView sql) {
  GuardedStep(ctx, "CheckNature", ErrorForm::Object, [&] {
    const IndexedTextScope indexed(sql);
    if (TestPattern(ExecPattern(), sql)) *ctx.Flags.Executes = AddExecutes(ctx, sql, **ctx.CurrentExecs);
    *ctx.Flags.Transactional = CheckTransaction(ctx, sql);
    CheckModifiesData(ctx, sql);
    *ctx.Flags.UsesCursors = CheckCursor(ctx, sql);
  });
}

void CheckModifiesData(const ParseContext& ctx, TextView sql) {
  GuardedStep(ctx, "CheckModifiesData", ErrorForm::Procedure, [&] {
    if (!MayHoldAnyWord(sql, {U"delete", U"insert", U"update", U"truncate"})) return;
    const QuoteParityIndex quotes(sql);
    const auto privileges = PrivilegeLists(sql);
    // TRUNCATE TABLE empties a table: its target is a changed table too.
    PatternCursor cursor(U"'*\\s*\\bdelete" SQL_NAME_KEYWORD_END U"(from" SQL_NAME_KEYWORD_END
                         U")*#*|'*\\s*\\binsert" SQL_NAME_KEYWORD_END U"(into" SQL_NAME_KEYWORD_END
                         U")*#*|'*\\s*\\bupdate" SQL_NAME_KEYWORD_END U"#*|'*\\s*\\btruncate\\s+table"
                         SQL_NAME_KEYWORD_END U"#*",
                         sql);
    while (const auto match = cursor.Next()) {
      LetHostRunOrStop();
      const TextView text = sql.substr(match->first, match->second - match->first);
      const size_t keyword = match->first + text.find_first_not_of(U"' ");
      if (InAnyList(privileges, keyword)) continue;
      if (!EndsWith(text, U'#')) {
        if (*ctx.Flags.ChangesData) continue;
        const bool quoted = StartsWith(TrimView(text), U'\'');
        if (!quoted || quotes.SingleQuotesBefore(match->first + 1) % 2 == 0 || *ctx.Flags.UsesExecuteSQL) {
          *ctx.Flags.ChangesData = true;
          return;
        }
      } else {
        *ctx.Flags.UsesTempTables = true;
      }
    }
  });
}

void CheckReturnValues(const ParseContext& ctx, TextView sql) {
  GuardedStep(ctx, "CheckReturnValues", ErrorForm::Procedure, [&] {
    const IndexedTextScope indexed(sql);
    Attributes& values = **ctx.CurrentReturnValues;
    values.RemoveAll();
    for (const RegExpMatch& match : ExecutePattern(U"(\\s+return\\s*)\\(?[ \\t]*[0-9\\-@\\+]+", sql)) {
      LetHostRunOrStop();
      const TextView after = SkipBlanks(sql.substr(match.FirstIndex + match.SubMatches[0].size()));
      Text value = platform::ReplaceAll(platform::ReplaceAll(GetExpression(after, ObjectOf(ctx)), U"(", U""), U")", U"");
      if (TrimView(value).empty()) continue;
      TextView trimmed = TrimView(value);
      if (EndsWith(trimmed, U';')) trimmed = TrimView(trimmed.substr(0, trimmed.size() - 1));
      if (!trimmed.empty()) values.Add(trimmed, {});
    }
  });
}

void CheckOverrideNature(const ParseContext& ctx, TextView help) {
  GuardedStep(ctx, "CheckOverrideNature", ErrorForm::Object, [&] {
    const WorkingFlags& flags = ctx.Flags;
    if (!*flags.Transactional && TestPattern(U"##TR\\b", help)) *flags.Transactional = true;
    if (!*flags.UsesCursors && TestPattern(U"##CU\\b", help)) *flags.UsesCursors = true;
    if (!*flags.ChangesData && TestPattern(U"##MD\\b", help)) *flags.ChangesData = true;
  });
}

void CheckFunctions(const ParseContext& ctx, TextView sql) {
  GuardedStep(ctx, "CheckFunctions", ErrorForm::Object, [&] {
    const IndexedTextScope indexed(sql);
    const QuoteParityIndex quotes(sql);
    PatternCursor cursor(FunctionPattern(), sql);
    while (const auto match = cursor.Next()) {
      LetHostRunOrStop();
      // Neither end may lie in a literal: «... not available.' OPTION (» ends
      // one, and the words before its quote are text, not a name.
      if (quotes.InString(match->second) || quotes.InString(match->first + 1)) continue;
      const Text name = FunctionName(sql.substr(match->first, match->second - match->first));
      if (name.empty() || IsRunTimeName(name, ObjectOf(ctx)) || SkipFunction(sql, match->first, match->second - 1, name, ObjectOf(ctx))) {
        continue;
      }
      (*ctx.CurrentCalledFunctions)->Add(name, {}, {});
    }
  });
}

}  // namespace fendrake
