#include "engine/analysis/statements/FromListAnalysis.h"

#include <algorithm>
#include <vector>

#include "engine/analysis/ParseContext.h"
#include "engine/analysis/statements/DynamicTerms.h"
#include "engine/analysis/statements/NestedGroups.h"
#include "engine/analysis/statements/SelectListAnalysis.h"
#include "engine/support/KeywordEnd.h"
#include "engine/analysis/text/StatementText.h"
#include "engine/analysis/text/XQueryMethods.h"
#include "engine/support/EngineDialect.h"
#include "engine/support/Keywords.h"
#include "engine/support/ObjectNames.h"
#include "engine/support/PatternSearch.h"
#include "engine/support/PositionTests.h"
#include "engine/support/QuotedValues.h"
#include "engine/support/RegExpObject.h"
#include "engine/support/ScanGuard.h"
#include "engine/support/ScanText.h"
#include "engine/support/modErrorHandler.h"
#include "engine/support/modHost.h"

namespace fendrake {
namespace {

using platform::T;

constexpr TextView kJoinPattern =
    U"^(\\bkey\\s+|\\bnatural\\s+)?((\\bcross\\s+)?|(\\binner\\s+)?|^(\\bleft\\s+|\\bright\\s+|\\bfull\\s+)?"
    U"(\\bouter\\s+)?)?(\\bmerge\\s+|\\bhash\\s+|\\bloop\\s+|\\bremote\\s+)?\\bjoin|^\\b(\\bcross\\s+|outer\\s+)apply";

constexpr TextView kOperatorPattern =
    U"^((\\s*=\\s*|\\s*<\\s*>\\s*|\\s*!\\s*=\\s*|\\s*>\\s*|\\s*>\\s*=\\s*|\\s*!\\s*>\\s*|\\s*<\\s*|\\s*<\\s*=\\s*|"
    U"\\s*!\\s*<\\s*|\\s*\\*\\s*=\\s*|\\s*=\\s*\\*\\s*)(any\\s+|some\\s+|all\\s+)*|\\s+(not\\s+)?between\\s+|"
    U"\\bis\\s+(not\\s+)?null\\s+|\\s+(not\\s+)?exists\\s+|\\bis\\s+(not\\s+)?distinct\\s+from\\s+)";

constexpr TextView kSubSelectPattern = U"\\(\\s*select" SQL_KEYWORD_END U"|\\s+select" SQL_KEYWORD_END
    U"|\\s+union\\s+(all\\s+)?select" SQL_KEYWORD_END U"|\\bgrant\\s+select" SQL_KEYWORD_END;

// The words that begin a query and its table list in a text where a
// UNION is looked for.
constexpr TextView kUnionSelectPattern = U" select" SQL_KEYWORD_BLANK_END;
constexpr TextView kUnionFromPattern = U" from" SQL_KEYWORD_BLANK_END;

// Anchored patterns only ever look at the head of a text.
constexpr size_t kHeadWindow = 400;

size_t HeadMatchLength(TextView pattern, TextView text) {
  const RegExpMatches found = ExecutePattern(pattern, text.substr(0, kHeadWindow), false);
  return found.empty() || found.front().FirstIndex != 0 ? 0 : found.front().Length;
}

// Every join the pattern reads begins with the first letter of one of its
// words (key, natural, cross, inner, left, right, full, outer, merge, hash,
// loop, remote, join): most heads of a FROM list begin otherwise and need no
// search.
size_t JoinLength(TextView text) {
  if (text.empty() || TextView(U"kncilrfomhj").find(platform::AsciiLower(text[0])) == TextView::npos) return 0;
  return HeadMatchLength(kJoinPattern, text);
}

// Each operator the pattern reads is "is" at the head, a sign ("=<>!*")
// after any white space, or "not", "between" or "exists" after some: any
// other head needs no search.
size_t OperatorLength(TextView text) {
  if (text.empty()) return 0;
  size_t at = 0;
  while (at < text.size() && IsPatternSpace(text[at])) ++at;
  const char32_t next = at < text.size() ? platform::AsciiLower(text[at]) : U'\0';
  const bool sign = next == U'=' || next == U'<' || next == U'>' || next == U'!' || next == U'*';
  const bool word = at > 0 && (next == U'n' || next == U'b' || next == U'e');
  if (!sign && !word && platform::AsciiLower(text[0]) != U'i') return 0;
  return HeadMatchLength(kOperatorPattern, text);
}

bool EndsFromList(TextView word) {
  return IsCommand(word) || InWordList(word, {U"order", U"where", U"group"});
}

void Log(const Text& line, int32_t level) { WriteLog(line, level); }

// The log level of the data sources a FROM list names.
constexpr int32_t kSourceLogLevel = 512;

// The rowset functions of the server that a FROM list may name.
enum class RowsetFunction { None, TableArgument, ChangeTable, NoTable };

// A function name without an owner: the built-in rowset functions are never
// qualified, so dbo.OPENJSON stays a function of the database.
RowsetFunction RowsetFunctionOf(TextView expression) {
  const TextView trimmed = TrimView(expression);
  const size_t open = trimmed.find(U'(');
  if (open == TextView::npos || open == 0 || !EndsWith(trimmed, U')')) return RowsetFunction::None;
  const Text name = platform::LowerAscii(TrimView(trimmed.substr(0, open)));
  if (InWordList(name, {U"containstable", U"freetexttable", U"semantickeyphrasetable", U"semanticsimilaritytable",
                        U"semanticsimilaritydetailstable"})) {
    return RowsetFunction::TableArgument;
  }
  if (name == U"changetable") return RowsetFunction::ChangeTable;
  if (InWordList(name, {U"openjson", U"string_split", U"openxml", U"openrowset", U"openquery", U"opendatasource",
                        U"generate_series"})) {
    return RowsetFunction::NoTable;
  }
  return RowsetFunction::None;
}

// The text inside the argument list of a function call.
TextView ArgumentsOf(TextView call) {
  const TextView trimmed = TrimView(call);
  const size_t open = trimmed.find(U'(');
  if (open == TextView::npos) return {};
  const size_t close = FindMatchingClose(trimmed, open, U'(', U')');
  const size_t end = close == TextView::npos ? trimmed.size() : close;
  return TrimView(trimmed.substr(open + 1, end - open - 1));
}

// Where the first argument of a list ends: its first comma outside
// brackets, quotes and parentheses (the end of the text without one).
size_t TopLevelComma(TextView arguments) {
  int depth = 0;
  char32_t closing = 0;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const char32_t c = arguments[i];
    if (closing != 0) {
      if (c == closing) closing = 0;
    } else if (c == U'[') {
      closing = U']';
    } else if (c == U'"' || c == U'\'') {
      closing = c;
    } else if (c == U'(') {
      ++depth;
    } else if (c == U')') {
      depth = std::max(0, depth - 1);
    } else if (c == U',' && depth == 0) {
      return i;
    }
  }
  return arguments.size();
}

// The table a rowset function reads: the first argument of CONTAINSTABLE
// and its kind, the table after CHANGES or VERSION of CHANGETABLE.
Text RowsetTable(RowsetFunction rowset, TextView arguments, TextView objectName) {
  TextView first = arguments;
  if (rowset == RowsetFunction::ChangeTable) {
    const Text word = FirstWord(first, objectName);
    if (word != U"changes" && word != U"version") return {};
    first = RestAfter(first, word.size());
  } else if (rowset != RowsetFunction::TableArgument) {
    return {};
  }
  first = first.substr(0, TopLevelComma(first));
  Text span;
  Text table = GetIdentifer(TrimView(first), span, objectName);
  if (table.empty() || StartsWith(table, U'@') || StartsWith(table, U'(')) return {};
  return Text(WithoutTerminator(table));
}

bool IsValuesRows(TextView expression) {
  const TextView trimmed = TrimView(expression);
  return StartsWith(trimmed, U'(') && BeginsWithWord(SkipBlanks(trimmed.substr(1)), U"values");
}

// One walk over a FROM list.
class FromListWalk {
 public:
  FromListWalk(ResultSet& set, TextView tables, TextView objectName)
      : set_(set), whole_(tables), rest_(SkipBlanks(tables)), obj_(objectName), dialect_(EngineDialect()) {
    const bool cs = set.CaseSensitive();
    lists_ = {NewParserList(cs), NewParserList(cs), NewParserList(cs)};
    target_ = lists_.Primary.get();
  }

  FromAliases Run(size_t& consumed) {
    do {
      Walk();
    } while (UnionAfterClauses());
    consumed = OffsetIn(whole_, rest_);
    AddDataSources();
    for (TextView where : wheres_) ProcessWhereClause(set_, where, obj_);
    if (!rest_.empty() && platform::EqualsNoCase(FirstWord(rest_, obj_), U"where")) {
      ProcessWhereClause(set_, rest_, obj_);
    }
    return lists_;
  }

 private:
  void Walk() {
    while (!rest_.empty() && !done_) {
      LetHostRunOrStop();
      const TextView before = rest_;
      Step();
      if (!done_ && rest_.data() == before.data() && rest_.size() == before.size()) {
        Log(T("From list of object [") + Text(obj_) + T("] could not be read past [") + LogExcerpt(rest_) +
                T("].  The rest of the list is not examined."),
            0);
        done_ = true;
      }
    }
  }

  // WHERE, GROUP BY and HAVING end the list but not the query: a UNION
  // after them goes on with its own table list, and the WHERE clause is
  // read with the tables. False when no such UNION follows.
  bool UnionAfterClauses() {
    const TextView clauses = rest_;
    const TextView text = PastFilterClauses(clauses);
    if (text.data() == clauses.data() || !IsUnionType(FirstWord(text, obj_))) return false;
    rest_ = text;
    unionEntered_ = false;
    EnterUnion(false);
    if (!unionEntered_) {
      rest_ = clauses;
      return false;
    }
    done_ = false;
    if (BeginsWithWord(clauses, U"where")) wheres_.push_back(clauses);
    return true;
  }

  TextView PastFilterClauses(TextView text) const {
    if (BeginsWithWord(text, U"where")) text = PastPredicate(RestAfter(text, 5));
    if (BeginsWithWord(text, U"group")) text = PastGroupBy(RestAfter(text, 5));
    if (BeginsWithWord(text, U"having")) text = PastPredicate(RestAfter(text, 6));
    return text;
  }

  TextView PastPredicate(TextView predicate) const { return RestAfter(predicate, PredicateLength(predicate, obj_)); }

  // The items of GROUP BY [ALL] a, b [WITH ROLLUP | WITH CUBE].
  TextView PastGroupBy(TextView text) const {
    if (BeginsWithWord(text, U"by")) text = RestAfter(text, 2);
    if (BeginsWithWord(text, U"all")) text = RestAfter(text, 3);
    for (;;) {
      LetHostRunOrStop();
      const TextView item = HeadExpression(text, obj_);
      if (item.empty()) return text;
      text = AfterCollation(RestAfter(text, item.size()), obj_);
      if (EndsWith(TrimView(item), U',')) continue;
      if (!StartsWith(text, U',')) break;
      text = RestAfter(text, 1);
    }
    if (BeginsWithWord(text, U"with")) {
      const TextView option = RestAfter(text, 4);
      if (BeginsWithWord(option, U"rollup")) return RestAfter(option, 6);
      if (BeginsWithWord(option, U"cube")) return RestAfter(option, 4);
    }
    return text;
  }

  // A name written at the end of its statement ("from dbo.T;") is the name
  // without the terminator.
  void Record(TextView key, TextView value) { target_->Add(WithoutTerminator(key), WithoutTerminator(value)); }
  void RecordTable() { Record(Cleaned(), Written()); }

  // The table as written and as named, made only for a step that records
  // it: a derived table's expression is its whole sub-query, and a copy of
  // it held at every level of a deep nesting grew with the square of it.
  const Text& Written() {
    if (!named_) Name();
    return written_;
  }
  const Text& Cleaned() {
    if (!named_) Name();
    return cleaned_;
  }
  void Name() {
    written_ = GetFormattedIdentifer(expression_, obj_);
    if (written_.empty()) written_ = Text(TrimView(expression_));
    cleaned_ = Text(TrimView(expression_));
    size_t removed = 0;
    GetCleanedObjectName(cleaned_, removed);
    named_ = true;
  }

  void Step() {
    const size_t join = JoinLength(rest_);
    if (join > 0) {
      rest_ = RestAfter(rest_, join);
      return;
    }
    expression_ = HeadExpression(rest_, obj_);
    after_ = RestAfter(rest_, expression_.size());
    // A ";" ends the statement and with it the list: nothing after it is
    // an alias, a join or a table of this FROM.
    if (EndsWith(TrimView(expression_), U';')) {
      expression_ = WithoutTerminator(expression_);
      after_ = after_.substr(0, 0);
    } else if (StartsWith(after_, U';')) {
      after_ = after_.substr(0, 0);
    }
    joinNext_ = JoinLength(after_) > 0;
    named_ = false;
    nextWord_ = FirstWord(after_, obj_);
    unionEntered_ = false;
    Decide();
    if (!done_ && !unionEntered_) AfterTable();
  }

  void Decide() {
    if (IsValuesRows(expression_)) return ValuesRows();
    if (const RowsetFunction rowset = RowsetFunctionOf(expression_); rowset != RowsetFunction::None) {
      return BuiltInRowset(rowset);
    }
    if (ContainsKeyword(expression_, U"select")) return DerivedTable();
    // A UNION after a predicate (JOIN u ON ... UNION SELECT) goes on with
    // its table list.
    if (IsUnionType(TrimView(expression_))) return EnterUnion(true);
    if (IsUnionType(nextWord_)) return UnionAfterTable();
    if (BeginsWithWord(expression_, U"on")) return SkipPredicate(RestAfter(rest_, 2));
    if (joinNext_ || nextWord_ == U"where" || StartsWith(after_, U',') || EndsWith(expression_, U',')) {
      RecordExpression();
      rest_ = after_;
      return;
    }
    if (nextWord_ == U"with") return TableHints();
    if (nextWord_ == U"on") {
      RecordExpression();
      return SkipPredicate(RestAfter(after_, 2));
    }
    if (nextWord_ == U"as") return AliasAfterAs();
    if (dialect_ == kDialectSqlAnywhere && BeginsWithWord(expression_, U"lateral")) return LateralTable();
    if (!after_.empty()) return AliasOrEnd();
    RecordExpression();
    Log(T("Zero length match for column alias for table expression [") + LogQuote(expression_) + T("] in [") +
            Text(obj_) + T("].  Table expression will be added as alias."),
        512);
    rest_ = after_;
    done_ = true;
  }

  void RecordExpression() {
    if (StartsWith(TrimView(expression_), U'(')) {
      size_t consumed = 0;
      const NestingScope scope(obj_);
      if (scope.TooDeep()) return;
      const TextView inner = InnerOfParens(expression_);
      FromListWalk nested(set_, inner, obj_);
      nested.Run(consumed);
      return;
    }
    RecordTable();
  }

  // An alias stands for the table before it. A table expression in
  // parentheses that holds no query (SQL that code builds from a variable:
  // «FROM ( @ds ) a») names no table itself: what it holds is read as a
  // FROM list of its own, as a grouped join is.
  void RecordAlias(TextView alias) {
    if (StartsWith(TrimView(expression_), U'(')) return RecordExpression();
    Record(alias, Written());
  }

  static TextView InnerOfParens(TextView expression) {
    TextView text = TrimView(expression);
    if (StartsWith(text, U'(')) text.remove_prefix(1);
    if (EndsWith(text, U')')) text.remove_suffix(1);
    return TrimView(text);
  }

  void DerivedTable() {
    const TextView trimmed = TrimView(expression_);
    if (StartsWith(trimmed, U'(')) {
      AddDerived(ReadNestedQuery(set_, InnerOfParens(trimmed), obj_));
    } else {
      Log(T("Rowset error in [") + Text(obj_) + T("] "), 0);
    }
    TextView text = after_;
    if (nextWord_ == U"as") text = RestAfter(text, 2);
    const TextView alias = HeadExpression(text, obj_);
    if (alias.empty() || EndsFromList(alias)) {
      rest_ = text;
      done_ = true;
      return;
    }
    rest_ = RestAfter(text, alias.size());
  }

  // (VALUES (...), (...)) AS V (a, b): rows written in the code are no
  // data source; the tables of sub-queries among the values are.
  void ValuesRows() {
    AddDerivedSourcesOf(InnerOfParens(expression_));
    SkipRowsetAlias();
  }

  // CONTAINSTABLE(dbo.D, *, @s), OPENJSON(@j), STRING_SPLIT(@s, ','): a
  // rowset the server builds is no data source; a table it is given as an
  // argument is, and so are the tables of sub-queries among its arguments.
  void BuiltInRowset(RowsetFunction rowset) {
    const TextView arguments = ArgumentsOf(expression_);
    const Text table = RowsetTable(rowset, arguments, obj_);
    if (!table.empty()) lists_.Derived->Add(table, {});
    AddDerivedSourcesOf(arguments);
    SkipRowsetAlias();
  }

  void AddDerived(const NestedReading& reading) {
    for (const LinkDetailPtr& source : reading.Sources->Members()) {
      lists_.Derived->Add(source->ObjectName, source->Description);
    }
  }

  void AddDerivedSourcesOf(TextView text) {
    ResultSetPtr nested = NewNestedResultSet(set_);
    CheckAdditionalResultSets(*nested, text, obj_);
    for (const LinkDetailPtr& source : nested->DataSources()->Members()) {
      lists_.Derived->Add(source->ObjectName, source->Description);
    }
  }

  // The alias of a row set and its column list, when it has them.
  void SkipRowsetAlias() {
    TextView text = after_;
    if (nextWord_ == U"as") {
      text = RestAfter(text, 2);
    } else if (text.empty() || joinNext_ || StartsWith(text, U',') || EndsFromList(nextWord_) ||
               IsJoin(nextWord_) || InWordList(nextWord_, {U"with", U"having", U"option", U"for"}) ||
               IsUnionType(nextWord_)) {
      rest_ = text;
      return;
    }
    text = RestAfter(text, HeadExpression(text, obj_).size());
    if (StartsWith(text, U'(')) text = RestAfter(text, HeadExpression(text, obj_).size());
    rest_ = text;
  }

  void UnionAfterTable() {
    if (!BeginsWithWord(expression_, U"on")) RecordExpression();
    rest_ = after_;
    EnterUnion(true);
  }

  // A UNION's table list becomes the target; without one the walk ends.
  void EnterUnion(bool report) {
    const size_t marker = LocateUnionMarker(rest_, obj_);
    if (marker == 0) {
      if (report) {
        Log(T("Following expression [") + LogQuote(expression_) + T("] in [") + Text(obj_) +
                T("] a union was detected, but no table list was found.  Parsing errors may result."),
            0);
      }
      done_ = true;
      return;
    }
    // Past FROM; a blank after it is skipped as well.
    rest_ = RestAfter(rest_, marker - 1 + 5);
    target_ = lists_.Secondary.get();
    unionEntered_ = true;
  }

  void SkipPredicate(TextView predicate) {
    rest_ = RestAfter(predicate, PredicateLength(predicate, obj_));
  }

  void TableHints() {
    const TextView hints = HeadExpression(after_, obj_);
    const TextView afterHints = RestAfter(after_, hints.size());
    rest_ = afterHints;
    if (dialect_ == kDialectSqlAnywhere && !afterHints.empty()) {
      const TextView alias = HeadExpression(afterHints, obj_);
      if (!IsCommand(alias) && !IsJoin(alias) && JoinLength(afterHints) == 0) {
        RecordAlias(alias);
        rest_ = RestAfter(afterHints, alias.size());
        return;
      }
    }
    RecordExpression();
  }

  void AliasAfterAs() {
    const TextView text = RestAfter(after_, 2);
    const TextView alias = HeadExpression(text, obj_);
    RecordAlias(alias);
    Log(T("Column alias found as [") + LogQuote(alias) + T("] for table [") + LogQuote(expression_) + T("] in [") +
            Text(obj_) + T("]"),
        512);
    rest_ = RestAfter(text, alias.size());
  }

  void LateralTable() {
    const TextView inner = RestAfter(expression_, 7);
    if (ContainsKeyword(inner, U"select")) {
      AddDerived(ReadNestedQuery(set_, InnerOfParens(inner), obj_));
    }
    Log(T("Found lateral join as expression [") + LogQuote(expression_) + T("] in [") + Text(obj_) + T("]"), 512);
    const TextView alias = HeadExpression(after_, obj_);
    rest_ = RestAfter(after_, alias.size());
  }

  void AliasOrEnd() {
    if (StartsWith(TrimView(expression_), U'(')) {
      Log(T("Processing grouped join for expression [") + LogExcerpt(after_) + T("] in object [") + Text(obj_) +
              T("]."),
          512);
    }
    const TextView next = HeadExpression(after_, obj_);
    if (EndsFromList(next)) {
      RecordExpression();
      rest_ = after_;
      done_ = true;
      return;
    }
    if (!IsCommand(next) && !platform::EqualsNoCase(next, U"with")) {
      RecordAlias(next);
      Log(T("Column alias shortcut found as [") + LogQuote(next) + T("] for table [") + LogQuote(expression_) +
              T("] in [") + Text(obj_) + T("]"),
          512);
    } else {
      RecordExpression();
    }
    rest_ = RestAfter(after_, next.size());
  }

  // What may follow a table: a comma, table hints, a join, or a UNION.
  void AfterTable() {
    if (rest_.empty()) {
      done_ = true;
      return;
    }
    if (StartsWith(rest_, U',')) {
      rest_ = RestAfter(rest_, 1);
      return;
    }
    Text word = FirstWord(rest_, obj_);
    if (word == U"with") {
      rest_ = RestAfter(rest_, HeadExpression(rest_, obj_).size());
    } else if (dialect_ == kDialectSqlAnywhere && word == U"force") {
      rest_ = SkipForceIndex(rest_);
    } else if (dialect_ == kDialectSqlServer2005 && word == U"tablesample") {
      rest_ = SkipTableSample(rest_);
    }
    if (rest_.empty()) {
      done_ = true;
      return;
    }
    word = FirstWord(rest_, obj_);
    if (StartsWith(rest_, U',')) {
      rest_ = RestAfter(rest_, 1);
      return;
    }
    if (IsJoin(word) || JoinLength(rest_) > 0) return;
    if (IsCommand(word) || InWordList(word, {U"where", U"order", U"group", U"having", U"option", U"for"})) {
      done_ = true;
      return;
    }
    EnterUnion(false);
  }

  TextView SkipForceIndex(TextView text) {
    text = RestAfter(text, 5);
    if (BeginsWithWord(text, U"index")) text = RestAfter(text, 5);
    return RestAfter(text, HeadExpression(text, obj_).size());
  }

  TextView SkipTableSample(TextView text) {
    text = RestAfter(text, 11);
    if (BeginsWithWord(text, U"system")) text = RestAfter(text, 6);
    text = RestAfter(text, HeadExpression(text, obj_).size());
    const TextView unit = HeadExpression(text, obj_);
    if (InWordList(unit, {U"percent", U"rows"})) text = RestAfter(text, unit.size());
    if (BeginsWithWord(text, U"repeatable")) {
      text = RestAfter(text, 10);
      text = RestAfter(text, HeadExpression(text, obj_).size());
    }
    return text;
  }

  void AddSources(const Attributes& list, bool values, const char* label) {
    for (const AttributeItemPtr& item : list.Items()) {
      const Text& name = values ? item->Value : item->Key;
      if (name.empty() || IsRunTimeName(name, obj_)) continue;
      if (dialect_ == kDialectSqlServer2005 && EndsInXQueryMethod(name, obj_)) continue;
      // A double-quoted identifier names the same object as a bracketed
      // one, which the list stores without its brackets.
      set_.DataSources()->Add(platform::ReplaceAll(name, U"\"", U""), {});
      // The line is built only for a log that keeps it.
      if (EngineLog().Enabled(kSourceLogLevel)) {
        Log(T(label) + name + T("] added as data source in [") + Text(obj_) + T("]."), kSourceLogLevel);
      }
    }
  }

  void AddDataSources() {
    AddSources(*lists_.Primary, true, "Primary alias [");
    AddSources(*lists_.Secondary, true, "Secondary alias [");
    AddSources(*lists_.Derived, false, "Rowset or sub-query alias [");
  }

  ResultSet& set_;
  TextView whole_;
  TextView rest_;
  TextView obj_;
  int32_t dialect_;
  FromAliases lists_;
  Attributes* target_ = nullptr;
  bool done_ = false;
  bool unionEntered_ = false;
  // The table expression being read and what follows it.
  TextView expression_;
  TextView after_;
  bool joinNext_ = false;
  bool named_ = false;
  Text written_;
  Text cleaned_;
  Text nextWord_;
  // WHERE clauses followed by a UNION, read once the tables are.
  std::vector<TextView> wheres_;
};

// The star columns ("*", "a.*") in order, as copies: the list changes while
// they are replaced, and a select list of many columns is not copied whole.
std::vector<AttributeItemPtr> StarColumns(const ResultColumns& columns) {
  std::vector<AttributeItemPtr> stars;
  columns.ForEach([&](TextView name, const Text& description) {
    if (name != U"*" && !name.ends_with(U".*")) return;
    auto star = std::make_shared<AttributeItem>();
    star->Key = Text(name);
    star->Value = description;
    stars.push_back(std::move(star));
  });
  return stars;
}

void ReplaceStarColumns(ResultSet& set, const Attributes& aliases) {
  ResultColumns& columns = *set.Columns();
  for (const AttributeItemPtr& column : StarColumns(columns)) {
    if (column->Key == U"*") {
      if (aliases.Count() == 0) continue;
      columns.Remove(column->Key);
      for (const AttributeItemPtr& alias : aliases.Items()) {
        columns.Add(alias->Value + T(".*"), column->Value);
        WriteLog(T("Generic select replace with alias [") + alias->Value + T("]."), 512);
      }
      continue;
    }
    if (!column->Key.ends_with(U".*")) continue;
    const Text qualifier = GetAlias(column->Key, {});
    if (!qualifier.empty() && aliases.Exists(qualifier)) {
      const Text table = aliases.Item(qualifier)->Value;
      columns.Remove(column->Key);
      columns.Add(table + T(".*"), column->Value);
      WriteLog(T("Found table [") + table + T("] for table alias of [") + qualifier + T("]."), 512);
    } else {
      WriteLog(T("Attempt to locate alias [") + qualifier + T("] failed."), 512);
    }
  }
}

// The predicate words that join one operand to the next.
bool IsPredicateWord(TextView word) {
  return InWordList(word, {U"and", U"or", U"not", U"is", U"between", U"like", U"in"});
}

}  // namespace

ResultSetPtr NewNestedResultSet(const ResultSet& like) {
  auto set = std::make_shared<ResultSet>();
  set->SetCaseSensitive(like.CaseSensitive());
  set->Columns()->SetCaseSensitive(like.CaseSensitive());
  set->SilentMode = like.SilentMode;
  return set;
}

NestedReading ReadNestedQuery(const ResultSet& like, TextView select, TextView objectName) {
  const bool cs = like.CaseSensitive();
  if (const NestedReading* kept = NestedQueryScope::Find(select, objectName, cs, like.SilentMode)) return *kept;
  const uint64_t cuts = DepthCuts();
  ResultSetPtr nested = NewNestedResultSet(like);
  NestedReading reading;
  ParseResultSet(*nested, select, objectName, false, reading.Consumed);
  reading.Sources = nested->DataSources();
  if (DepthCuts() == cuts) NestedQueryScope::Keep(select, objectName, cs, like.SilentMode, reading);
  return reading;
}

Text AdjustFromAliasesOnResultSets(ResultSet& set, TextView from, TextView objectName, bool noResultSet,
                                   size_t& consumed, TextView alias) {
  return GuardedScan("ResultSet", "AdjustFromAliasesOnResultSets", objectName, [&]() -> Text {
    consumed = 0;
    if (FirstWord(from, objectName) != U"from") {
      WriteLog(T("Found non-aligned FROM command in object [") + Text(objectName) + T("].  Command fragment is [") +
                   LogExcerpt(from) + T("]"),
               512);
      return {};
    }
    const TextView tables = RestAfter(from, 4);
    size_t read = 0;
    const FromAliases lists = ParseTableDetails(set, tables, objectName, read);
    consumed = OffsetIn(from, tables) + read;
    if (!noResultSet) ReplaceStarColumns(set, *lists.Primary);
    if (!alias.empty() && lists.Primary->Exists(alias)) return lists.Primary->Item(alias)->Value;
    return {};
  });
}

FromAliases ParseTableDetails(ResultSet& set, TextView tables, TextView objectName, size_t& consumed) {
  return GuardedScan("ResultSet", "ParseTableDetails", objectName, [&] {
    FromListWalk walk(set, tables, objectName);
    return walk.Run(consumed);
  });
}

namespace {

// The index of the first match of word (a pattern) at or after from that
// stands outside string literals, npos when none: "FROM" inside a literal
// such as 'SELECT 1 FROM ' + name is no clause. state counts the quotes and
// only moves forward.
size_t NextOutsideLiterals(TextView pattern, TextView text, size_t from, PrefixState& state) {
  PatternCursor cursor(pattern, text.substr(from));
  while (const auto found = cursor.Next()) {
    const size_t at = from + found->first;
    state.AdvanceTo(at);
    if (!state.InString()) return at;
  }
  return TextView::npos;
}

}  // namespace

size_t LocateUnionMarker(TextView text, TextView objectName) {
  return GuardedScan("ResultSet", "LocateUnionMarker", objectName, [&]() -> size_t {
    PrefixState quotes(text);
    const size_t select = NextOutsideLiterals(kUnionSelectPattern, text, 0, quotes);
    if (select == TextView::npos) return 0;
    const TextView before = text.substr(0, select);
    bool found = BeginsWithNoCase(text, U"union") || platform::LowerAscii(before).find(U" union ") != Text::npos;
    if (!found && HasExceptAndIntersect()) {
      const Text lowered = platform::LowerAscii(before);
      found = BeginsWithNoCase(text, U"except") || BeginsWithNoCase(text, U"intersect") ||
              lowered.find(U" except ") != Text::npos || lowered.find(U" intersect ") != Text::npos;
    }
    if (!found) return 0;
    const size_t from = NextOutsideLiterals(kUnionFromPattern, text, select, quotes);
    return from == TextView::npos ? 0 : from + 1;
  });
}

bool IsUnionType(TextView word) {
  try {
    if (platform::EqualsNoCase(word, U"union")) return true;
    return HasExceptAndIntersect() && InWordList(word, {U"except", U"intersect"});
  } catch (...) {
    RaiseWithPrefix("ResultSet", "IsUnionType", ErrorForm::Module);
  }
}

bool HasExceptAndIntersect() {
  return EngineDialect() == kDialectSqlAnywhere || EngineDialect() == kDialectSqlServer2005;
}

Text GetFormattedIdentifer(TextView text, TextView objectName) {
  return GuardedScanWithName("ResultSet", "GetFormattedIdentifer", objectName, [&] {
    Text span;
    GetIdentifer(text, span, objectName);
    return span;
  });
}

void ProcessWhereClause(ResultSet& set, TextView where, TextView objectName) {
  GuardedScan("ResultSet", "ProcessWhereClause", objectName, [&] {
    TextView text = SkipBlanks(where);
    TextView predicate;
    if (BeginsWithWord(text, U"where")) {
      text = RestAfter(text, 5);
      if (BeginsWithWord(text, U"current")) {
        WriteLog(T("Found positioned cursor update in [") + Text(objectName) + T("].  Where clause not processed."),
                 256);
        return;
      }
    } else if (BeginsWithWord(text, U"current")) {
      return;
    }
    predicate = text.substr(0, PredicateLength(text, objectName));
    if (!TrimView(predicate).empty()) CheckAdditionalResultSets(set, predicate, objectName);
  });
}

size_t PredicateLength(TextView text, TextView objectName) {
  return GuardedScan("ResultSet", "ParsePredicate", objectName, [&]() -> size_t {
    size_t pos = 0;
    for (;;) {
      LetHostRunOrStop();
      const size_t start = pos;
      pos += CountBlanks(text.substr(pos));
      if (pos < text.size() && text[pos] == U'=') pos += 1 + CountBlanks(text.substr(pos + 1));
      const TextView operand = HeadExpression(text.substr(pos), objectName);
      const size_t afterOperand = pos + operand.size();
      const size_t op = OperatorLength(text.substr(afterOperand));
      if (op > 0) {
        pos = afterOperand + op;
      } else {
        const TextView after = SkipBlanks(text.substr(afterOperand));
        if (StartsWith(after, U',')) return afterOperand;
        const TextView next = HeadExpression(after, objectName);
        const Text word = FirstWord(next, objectName);
        if (IsPredicateWord(word) || word == U"exists") {
          pos = OffsetIn(text, after) + next.size();
        } else if (word == U"collate") {
          WriteLog(T("Collation found in predicate with expression [") + LogQuote(operand) + T("] in object [") +
                       Text(objectName) + T("]."),
                   256);
          const TextView name = RestAfter(after, next.size());
          pos = OffsetIn(text, name) + HeadExpression(name, objectName).size();
        } else if (IsPredicateWord(FirstWord(operand, objectName)) && !operand.empty()) {
          pos = afterOperand;
        } else {
          if (!next.empty()) {
            WriteLog(T("Predicate terminator [") + LogQuote(next) + T("] found with expression [") + LogQuote(operand) +
                         T("] in object [") + Text(objectName) + T("]."),
                     256);
          }
          // A statement keyword or a UNION that a predicate word reached
          // («c in (...) union select») begins what follows the predicate.
          if (IsCommand(operand) || IsUnionType(operand)) return pos;
          return std::min(afterOperand + 1, text.size());
        }
      }
      if (pos >= text.size()) return text.size();
      if (pos <= start) {
        WriteLog(T("Predicate of object [") + Text(objectName) + T("] could not be read past [") +
                     LogExcerpt(text.substr(pos)) + T("]."),
                 0);
        return pos;
      }
    }
  });
}

Text ParsePredicate(TextView text, TextView objectName) { return Text(text.substr(0, PredicateLength(text, objectName))); }

void CheckAdditionalResultSets(ResultSet& set, TextView text, TextView objectName) {
  GuardedScan("ResultSet", "CheckAdditionalResultSets", objectName, [&] {
    // No level of nesting of its own: each sub-query it finds is read by
    // ParseResultSet, which counts the level.
    const NestedQueryScope queries(text, objectName);
    // Every sub-query the pattern finds holds "select".
    if (!MayHoldAnyWord(text, {U"select"})) return;
    NestedGroups groups(set, objectName);
    PatternCursor cursor(kSubSelectPattern, text);
    while (const auto found = cursor.Next()) {
      LetHostRunOrStop();
      groups.LeaveBefore(text.data() + found->first);
      const TextView match = TrimView(text.substr(found->first, found->second - found->first));
      const TextView from = SkipBlanks(text.substr(found->first));
      TextView select;
      // Where the sub-query's group ends, when it has one.
      size_t groupEnd = 0;
      if (BeginsWithNoCase(match, U"select")) {
        // It reads on to the end of this text, past any group it is in.
        groups.Spoil();
        select = from;
      } else if (StartsWith(match, U'(')) {
        const size_t close = FindMatchingClose(from, 0, U'(', U')');
        if (close == TextView::npos) {
          groups.Spoil();
          select = TrimView(from.substr(1));
          groupEnd = text.size();
        } else {
          const TextView group = from.substr(0, close + 1);
          if (const LinkDetails* kept = groups.Kept(group)) {
            set.DataSources()->AddLinkDetails(*kept);
            groups.Add(*kept);
            cursor.SkipTo(OffsetIn(text, group) + group.size());
            continue;
          }
          groups.Enter(group);
          select = TrimView(from.substr(1, close - 1));
          groupEnd = OffsetIn(text, from) + close;
        }
      } else {
        continue;
      }
      const uint64_t cuts = DepthCuts();
      const NestedReading reading = ReadNestedQuery(set, select, objectName);
      set.DataSources()->AddLinkDetails(*reading.Sources);
      groups.Add(*reading.Sources);
      // The sub-queries inside one the depth bound cut short are as deep:
      // they are not read again one by one. What a reading consumed ends
      // before its WHERE clause, whose sub-queries are as deep too: the
      // whole group is passed over.
      if (DepthCuts() != cuts) {
        groups.Spoil();
        const size_t read = std::max(OffsetIn(text, select) + reading.Consumed, groupEnd);
        cursor.SkipTo(StartOfSpaceBefore(text, read));
      }
    }
    groups.LeaveAll();
  });
}

}  // namespace fendrake
