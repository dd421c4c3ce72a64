#include "engine/analysis/statements/SelectListAnalysis.h"

#include "engine/analysis/statements/FromListAnalysis.h"
#include "engine/support/KeywordEnd.h"
#include "engine/analysis/text/StatementText.h"
#include "engine/analysis/text/TopClause.h"
#include "engine/support/EngineDialect.h"
#include "engine/support/Keywords.h"
#include "engine/support/RegExpObject.h"
#include "engine/support/ScanGuard.h"
#include "engine/support/ScanText.h"
#include "engine/support/modErrorHandler.h"
#include "engine/support/modHost.h"

namespace fendrake {
namespace {

using platform::T;

// SELECT, ALL and DISTINCT end as KeywordEndsAt says: «SELECT(SELECT 1)»,
// «SELECT DISTINCT[a]».
TextView HeadPattern() {
  switch (EngineDialect()) {
    case kDialectFirebird:
      return U"^\\s*select" SQL_KEYWORD_END U"(first\\s+\\d+\\s+)?(skip\\s+\\d+\\s+)?(all" SQL_KEYWORD_END
             U"|distinct" SQL_KEYWORD_END U")?\\s*";
    case kDialectSqlAnywhere:
      return U"^\\s*select" SQL_KEYWORD_END U"(all" SQL_KEYWORD_END U"|distinct" SQL_KEYWORD_END
             U")?(first\\s+|top\\s+\\d+(\\s+start\\s+at\\s+\\d+\\b)?)?\\s*";
    default:
      // TOP follows; ReadTopClause reads it.
      return U"^\\s*select" SQL_KEYWORD_END U"(all" SQL_KEYWORD_END U"|distinct" SQL_KEYWORD_END U")?\\s*";
  }
}

bool HasTopClause() { return EngineDialect() != kDialectFirebird && EngineDialect() != kDialectSqlAnywhere; }

constexpr size_t kHeadWindow = 400;

bool BeginsWithFromWord(TextView text) { return BeginsWithWord(text, U"from") || BeginsWithNoCase(text, U"from("); }
bool BeginsWithIntoWord(TextView text) { return BeginsWithWord(text, U"into") || BeginsWithNoCase(text, U"into("); }
bool IsFromWord(TextView word) { return platform::EqualsNoCase(word, U"from") || platform::EqualsNoCase(word, U"from("); }
bool IsIntoWord(TextView word) { return platform::EqualsNoCase(word, U"into") || platform::EqualsNoCase(word, U"into("); }

TextView WithoutTrailingComma(TextView text) {
  text = TrimView(text);
  return EndsWith(text, U',') ? TrimView(text.substr(0, text.size() - 1)) : text;
}

TextView WithoutLeadingComma(TextView text) { return StartsWith(text, U',') ? RestAfter(text, 1) : text; }

// One walk over a select list.
class SelectListWalk {
 public:
  SelectListWalk(ResultSet& set, TextView select, TextView objectName)
      : set_(set), whole_(select), obj_(objectName), object_(objectName) {}

  bool Run(size_t& consumed) {
    consumed = 0;
    if (whole_.empty()) return false;
    const RegExpMatches head = ExecutePattern(HeadPattern(), whole_.substr(0, kHeadWindow), false);
    if (head.empty()) {
      WriteLog(T("Searching for detail elements of select statement for object [") + object_ +
                   T("] returned no matches."),
               0);
      return true;
    }
    rest_ = RestAfter(whole_, head.front().Length);
    if (HasTopClause()) SkipTop();
    Walk();
    if (!noResultSet_ && !fromFound_ && !stopped_) DecideFromAtEnd();
    const size_t fromRead = ReadAfterList();
    consumed = OffsetIn(whole_, rest_) + fromRead;
    if (consumed > whole_.size()) consumed = whole_.size();
    return noResultSet_;
  }

 private:
  // TOP n or TOP (expression): the tables a sub-query there reads are read
  // by the statement too.
  void SkipTop() {
    const TopClause top = ReadTopClause(rest_);
    if (top.Length == 0) return;
    if (ContainsNoCase(top.Group, U"select")) CheckAdditionalResultSets(set_, top.Group, obj_);
    rest_ = RestAfter(rest_, top.Length);
  }

  // The text from part (a view into the statement) to the statement's end.
  TextView ToEnd(TextView part) const { return whole_.substr(OffsetIn(whole_, part)); }
  void Add(TextView column) { set_.AddColumn(column, {}, obj_, noResultSet_); }
  void Stop() { stopped_ = leave_ = true; }
  void FoundFrom() { fromFound_ = leave_ = true; }
  void FoundInto() { intoFound_ = noResultSet_ = leave_ = true; }

  void Walk() {
    while (!rest_.empty() && !leave_) {
      LetHostRunOrStop();
      const TextView before = rest_;
      Item();
      if (leave_) break;
      rest_ = WithoutLeadingComma(rest_);
      if (rest_.data() == before.data() && rest_.size() == before.size()) {
        WriteLog(T("Checking result sets... Select list of object [") + object_ + T("] could not be read past [") +
                     LogExcerpt(rest_) + T("]."),
                 0);
        Stop();
      }
    }
  }

  void Item() {
    const TextView item = HeadExpression(rest_, obj_);
    TextView after = RestAfter(rest_, item.size());
    if (StartsWith(rest_, U'(') && StartsWith(after, U')')) after = RestAfter(after, 1);
    // A collation belongs to the item, which keeps its name.
    after = AfterCollation(after, obj_);
    // A keyword directly followed by "(" reads as it does with a blank between.
    if (BeginsWithWord(item, U"from")) return FoundFrom();
    if (BeginsWithWord(item, U"into")) return FoundInto();
    const size_t paren = item.find(U'(');
    const Text headWord = paren != TextView::npos ? Text(TrimView(item.substr(0, paren))) : GetStartPhrase(item, obj_);
    if (IsCommand(headWord)) return Stop();
    if (TrimView(item) == U",") {
      if (!set_.SilentMode) {
        WriteLog(T("Checking result sets... Loss of syncronization in object [") + object_ +
                     T("]. Result set will not be added due to inability to validate."),
                 0);
      }
      noResultSet_ = true;
      return Stop();
    }
    // "@d *= -1" assigns as "@d = -1" does.
    if (const size_t assignment = AssignmentOperatorLength(after)) {
      return Assignment(item, RestAfter(after, assignment));
    }
    if (StartsWith(after, U',')) {
      Add(WithoutTrailingComma(item));
      rest_ = RestAfter(after, 1);
      return;
    }
    // AS before a bracketed or quoted alias needs no blank («a AS[b]»).
    if (BeginsWithWord(after, U"as") && after.size() > 2) return AliasAfterAs(RestAfter(after, 2));
    PlainItem(item, after);
  }

  // Skips a CASE ... END block; false (and the walk stopped) without END.
  bool SkipCase(TextView text, TextView& afterEnd) {
    size_t offset = 0;
    OffsetForCase(text, false, obj_, offset);
    if (offset == 0 || offset - 1 > text.size()) {
      if (!set_.SilentMode) {
        WriteLog(T("Checking result sets... Found variable assigned to case.  Variable added, but parsing will "
                   "abort further testing due to CASE in object [") +
                     object_ + T("]"),
                 0);
      }
      Stop();
      return false;
    }
    afterEnd = RestAfter(text, offset - 1);
    return true;
  }

  void Assignment(TextView item, TextView value) {
    const bool special = StartsWith(item, U'@') || StartsWith(item, U'[') || StartsWith(item, U'\'') ||
                         StartsWith(item, U'"');
    if (special) {
      if (StartsWith(item, U'@')) {
        noResultSet_ = true;
      } else {
        Add(item);
      }
      return VariableValue(value);
    }
    Add(item);
    const TextView expression = HeadExpression(value, obj_);
    if (FirstFiveAre(expression, U"case")) {
      TextView afterEnd;
      if (!SkipCase(value, afterEnd)) return;
      CheckAdditionalResultSets(set_, value.substr(0, OffsetIn(value, afterEnd)), obj_);
      rest_ = AfterCollation(afterEnd, obj_);
      return;
    }
    if (expression.size() >= value.size()) {
      rest_ = RestAfter(value, expression.size());
      return Stop();
    }
    rest_ = AfterCollation(RestAfter(value, expression.size()), obj_);
    if (StartsWith(rest_, U',')) return;
    EndOfList();
  }

  // After the last item's value: the FROM or INTO that follows it, if any.
  void EndOfList() {
    if (BeginsWithWord(rest_, U"from")) return FoundFrom();
    if (BeginsWithWord(rest_, U"into")) return FoundInto();
    leave_ = true;
  }

  // The value of "@v = ..." or "[c] = ...".
  void VariableValue(TextView value) {
    const TextView expression = HeadExpression(value, obj_);
    if (FirstFiveAre(expression, U"case")) {
      TextView afterEnd;
      if (SkipCase(value, afterEnd)) rest_ = AfterCollation(afterEnd, obj_);
      return;
    }
    rest_ = AfterCollation(RestAfter(value, expression.size()), obj_);
    if (StartsWith(rest_, U',')) return;
    if (EndsWith(TrimView(expression), U',')) return;
    EndOfList();
  }

  void AliasAfterAs(TextView text) {
    const TextView alias = HeadExpression(text, obj_);
    const TextView afterAlias = RestAfter(text, alias.size());
    rest_ = afterAlias;
    if (StartsWith(afterAlias, U'@')) {
      noResultSet_ = true;
      return;
    }
    if (StartsWith(alias, U'"') || StartsWith(alias, U'[') || StartsWith(alias, U'\'')) return Add(alias);
    if (StartsWith(afterAlias, U',')) return Add(alias);
    if (!EndsWith(TrimView(alias), U',')) {
      Add(alias);
      if (BeginsWithIntoWord(afterAlias)) return FoundInto();
      if (BeginsWithFromWord(afterAlias)) return FoundFrom();
      if (!afterAlias.empty()) leave_ = true;
      return;
    }
    Add(WithoutTrailingComma(alias));
  }

  void PlainItem(TextView item, TextView after) {
    if (EndsWith(TrimView(item), U',')) {
      Add(WithoutTrailingComma(item));
      rest_ = after;
      return;
    }
    // The list (and the statement) ends with the text or at a ";".
    if (after.empty() || StartsWith(after, U';')) {
      Add(item);
      rest_ = after;
      leave_ = true;
      return;
    }
    const TextView next = HeadExpression(after, obj_);
    const Text word = FirstWord(next, obj_);
    if (word == U"from" || word == U"from(") {
      if (platform::EqualsNoCase(GetStartPhrase(item, obj_), U"case")) {
        Add(T("@") + Text(item));
      } else {
        Add(item);
      }
      rest_ = after;
      return FoundFrom();
    }
    if (IsCommand(word)) {
      Add(item);
      rest_ = after;
      return Stop();
    }
    Alias(next, RestAfter(after, next.size()));
  }

  // The word after an item without AS: its alias, or where the list ends.
  void Alias(TextView alias, TextView afterAlias) {
    if (IsSpecialAlias(alias)) {
      const TextView bare = WithoutTrailingComma(alias);
      rest_ = afterAlias;
      if (StartsWith(alias, U'@')) {
        noResultSet_ = true;
        return;
      }
      return Add(bare);
    }
    if (EndsWith(TrimView(alias), U',')) {
      Add(WithoutTrailingComma(alias));
      rest_ = afterAlias;
      return;
    }
    if (StartsWith(afterAlias, U',')) {
      Add(alias);
      rest_ = afterAlias;
      return;
    }
    if (BeginsWithFromWord(afterAlias)) {
      Add(alias);
      rest_ = afterAlias;
      return FoundFrom();
    }
    if (BeginsWithIntoWord(afterAlias)) {
      rest_ = afterAlias;
      return FoundInto();
    }
    if (IsFromWord(alias)) {
      rest_ = ToEnd(alias);
      return FoundFrom();
    }
    if (IsIntoWord(alias)) {
      rest_ = ToEnd(alias);
      return FoundInto();
    }
    if (!set_.SilentMode) {
      WriteLog(T("Checking result sets... Non deterministic assignment status for expression [") + LogQuote(alias) +
                   T("] in object [") + object_ + T("].  Expression will be added as a column."),
               0);
    }
    Add(alias);
    rest_ = afterAlias;
    Stop();
  }

  static bool IsSpecialAlias(TextView alias) {
    return StartsWith(alias, U'"') || StartsWith(alias, U'@') || StartsWith(alias, U'[') || StartsWith(alias, U'\'');
  }

  void DecideFromAtEnd() {
    if (IsFromWord(FirstWord(rest_, obj_))) {
      fromFound_ = true;
      return;
    }
    if (AssignmentOperatorLength(rest_) > 0) return;
    const TextView item = HeadExpression(rest_, obj_);
    if (IsFromWord(FirstWord(RestAfter(rest_, item.size()), obj_))) {
      rest_ = RestAfter(rest_, item.size());
      fromFound_ = true;
    }
  }

  // «SELECT @debug = 1; IF @debug = 1 ...», «... END»: the statement ended
  // with the value assigned; nothing was misread.
  bool NextStatementFollows() const {
    if (StartsWith(rest_, U';')) return true;
    const Text word = FirstWord(rest_, obj_);
    return IsStatementWord(word) || InWordList(word, {U"else", U"end"});
  }

  // The FROM list (or INTO target) after the select list; the characters it read.
  size_t ReadAfterList() {
    size_t read = 0;
    if (fromFound_) {
      rest_ = WithoutLeadingComma(rest_);
      if (!BeginsWithNoCase(rest_, U"from")) {
        WriteLog(T("Command alias mismatch [") + LogExcerpt(rest_) + T("] in [") + object_ + T("]"), 0);
      }
      AdjustFromAliasesOnResultSets(set_, rest_, obj_, false, read);
    } else if (intoFound_) {
      TextView text = BeginsWithWord(rest_, U"into") ? RestAfter(rest_, 4) : rest_;
      const TextView target = HeadExpression(text, obj_);
      if (EngineDialect() != kDialectSqlAnywhere) set_.SetInsertedTable(WithoutTerminator(target));
      rest_ = RestAfter(text, target.size());
      AdjustFromAliasesOnResultSets(set_, rest_, obj_, true, read);
    } else if (noResultSet_ && !stopped_) {
      rest_ = WithoutLeadingComma(rest_);
      if (!rest_.empty() && !BeginsWithNoCase(rest_, U"from") && !NextStatementFollows()) {
        WriteLog(T("Local command alias mismatch [") + LogExcerpt(rest_) + T("] in [") + object_ + T("]"), 0);
      }
      AdjustFromAliasesOnResultSets(set_, rest_, obj_, true, read);
    }
    return read;
  }

  ResultSet& set_;
  TextView whole_;
  TextView rest_;
  TextView obj_;
  Text object_;
  bool noResultSet_ = false;
  bool fromFound_ = false;
  bool intoFound_ = false;
  bool stopped_ = false;
  bool leave_ = false;
};

}  // namespace

bool ParseResultSet(ResultSet& set, TextView select, TextView objectName, bool /*inString*/, size_t& consumed) {
  try {
    consumed = 0;
    const NestedQueryScope queries(select, objectName);
    const NestingScope scope(objectName);
    if (scope.TooDeep()) return true;
    SelectListWalk walk(set, SkipBlanks(select), objectName);
    const bool noResultSet = walk.Run(consumed);
    consumed += CountBlanks(select);
    return noResultSet;
  } catch (...) {
    RaiseWithPrefix("ResultSet", "ParseResultSet", ErrorForm::Object, Text(objectName));
  }
}

}  // namespace fendrake
