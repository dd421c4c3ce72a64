// The tables an object's code changes (INSERT, UPDATE, DELETE and TRUNCATE
// TABLE targets), with the targets written as aliases resolved through the
// FROM list that follows, and the tables those statements read.
#include "engine/analysis/statements/DataModification.h"
#include <algorithm>
#include <string_view>

#include "engine/analysis/statements/BodyAnalysis.h"
#include "engine/analysis/statements/DynamicTerms.h"
#include "engine/analysis/statements/FromListAnalysis.h"
#include "engine/analysis/statements/OutputClause.h"
#include "engine/analysis/statements/SelectListAnalysis.h"
#include "engine/support/KeywordEnd.h"
#include "engine/analysis/text/StatementText.h"
#include "engine/analysis/text/TableHints.h"
#include "engine/analysis/text/TopClause.h"
#include "engine/analysis/text/WrittenName.h"
#include "engine/support/Keywords.h"
#include "engine/support/ObjectNames.h"
#include "engine/support/ParenthesisIndex.h"
#include "engine/support/QuoteParityIndex.h"
#include "engine/support/RegExpObject.h"
#include "engine/support/modErrorHandler.h"
#include "engine/support/modHost.h"

namespace fendrake {

namespace {

using platform::T;

constexpr std::string_view kClass = "HTMLGenerator";
constexpr size_t kMatchesPerHostTurn = 50;
// How far back a GRANT, DENY or REVOKE privilege list is looked for.
constexpr size_t kPermissionLookBack = 300;

// The words that put INSERT, UPDATE or DELETE into a trigger header (FOR,
// AFTER, INSTEAD OF, OR, AND), a key action (ON DELETE), an UPDATE() test
// (IF) or a list of them ("FOR INSERT, UPDATE, DELETE"). A target's
// bracket or quote may follow its keyword directly («INSERT INTO[dbo].[T]»).
constexpr TextView kInsertPattern =
    U"((\\bfor\\s+)|(\\bafter\\s+)|(\\bof\\s+)|(\\band\\s+)|(\\bor\\s+)|(\\s*,\\s*))?\\binsert" SQL_NAME_KEYWORD_END
    U"(into" SQL_NAME_KEYWORD_END U")?";
constexpr TextView kUpdatePattern =
    U"((\\bfor\\s+)|(\\bif\\s+)|(\\bafter\\s+)|(\\bof\\s+)|(\\band\\s+)|(\\bor\\s+)|(\\bon\\s+)|(\\s*,\\s*))?"
    U"\\bupdate" SQL_NAME_KEYWORD_END;
constexpr TextView kDeletePattern =
    U"((\\bfor\\s+)|(\\bif\\s+)|(\\bafter\\s+)|(\\bof\\s+)|(\\band\\s+)|(\\bor\\s+)|(\\bon\\s+)|(\\s*,\\s*))?"
    U"\\bdelete" SQL_NAME_KEYWORD_END U"(from" SQL_NAME_KEYWORD_END U")?";
constexpr TextView kMergePattern = U"\\bmerge" SQL_NAME_KEYWORD_END;
constexpr TextView kTruncatePattern = U"\\btruncate\\s+table" SQL_NAME_KEYWORD_END;

bool IsRegExpSpace(char32_t c) { return c == U' ' || (c >= U'\t' && c <= U'\r'); }

// The first character of a match that is not white space, lower-cased.
char32_t LeadingCharacter(TextView match) {
  for (char32_t c : match) {
    if (!IsRegExpSpace(c)) return platform::AsciiLower(c);
  }
  return U'\0';
}

bool IsClauseMatch(TextView match, TextView clauseLetters) {
  return clauseLetters.find(LeadingCharacter(match)) != TextView::npos;
}

// GRANT INSERT ON t, DENY UPDATE (c) ON t, REVOKE SELECT, DELETE ON t.
bool IsPrivilege(TextView sql, size_t matchStart) {
  const size_t from = matchStart > kPermissionLookBack ? matchStart - kPermissionLookBack : 0;
  return TestPattern(U"\\b(grant|deny|revoke)\\s+(\\w+\\s*(\\([^()]*\\)\\s*)?,\\s*)*$",
                     sql.substr(from, matchStart - from));
}

// A word that stands where a target should but names no table: ON of a
// permission, SET and the WHEN or OUTPUT of a MERGE action, the OR of
// Firebird's UPDATE OR INSERT or of a trigger's BEFORE UPDATE OR DELETE, a
// keyword.
bool IsNoTarget(TextView target) {
  const Text word = platform::LowerAscii(TrimWhite(target));
  return word.empty() || IsCommand(word) || word == U"on" || word == U"set" || word == U"when" ||
         word == U"output" || word == U"from" || word == U"into" || word == U"where" || word == U"or" ||
         word == U";";
}

// Firebird's UPDATE OR INSERT INTO t writes t; in a trigger's header
// (AFTER UPDATE OR INSERT) no INTO follows.
bool IsUpdateOrInsert(TextView sql, const RegExpMatch& match) {
  if (match.SubMatches.size() < 8 || match.SubMatches[5].empty() || match.SubMatches[7].empty()) return false;
  const size_t end = StartOfSpaceBefore(sql, match.FirstIndex);
  return end >= 6 && platform::EqualsNoCase(sql.substr(end - 6, 6), U"update") &&
         (end == 6 || !IsPatternWordCharacter(sql[end - 7]));
}

// The word that ends where the white space before `at` begins; empty when
// none does.
TextView WordBefore(TextView sql, size_t at) {
  const size_t end = StartOfSpaceBefore(sql, at);
  size_t start = end;
  while (start > 0 && IsPatternWordCharacter(sql[start - 1])) --start;
  return sql.substr(start, end - start);
}

// ON COMMIT DELETE ROWS of a global or local temporary table (Firebird,
// SQL Anywhere) says when the table's rows go: a clause of its definition,
// not a DELETE of a table "rows".
bool IsOnCommitDeleteRows(TextView sql, const RegExpMatch& match) {
  if (!BeginsWithWord(RestAfter(sql, match.FirstIndex + match.Value.size()), U"rows")) return false;
  const TextView commit = WordBefore(sql, match.FirstIndex);
  if (!platform::EqualsNoCase(commit, U"commit")) return false;
  return platform::EqualsNoCase(WordBefore(sql, OffsetIn(sql, commit)), U"on");
}

// UPDATE TOP (10) t, DELETE TOP (10) FROM t, INSERT TOP (5) INTO t: the
// characters of the TOP clause and of the keyword after it.
size_t TopClauseLength(TextView text, TextView keyword) {
  size_t end = ReadTopClause(text).Length;
  if (end == 0 || keyword.empty() || !BeginsWithWord(text.substr(end), keyword)) return end;
  size_t after = end + keyword.size();
  // «INTO[dbo].[T]»: the name follows the keyword directly.
  if (KeywordEndsAt(text, after) && text[after] != kBlank) return after;
  while (after < text.size() && IsPatternSpace(text[after])) ++after;
  return after > end + keyword.size() ? after : end;
}

Text CleanedName(TextView name) {
  Text cleaned(TrimView(name));
  size_t removed = 0;
  GetCleanedObjectName(cleaned, removed, false, true);
  return platform::TrimBlanks(cleaned);
}

ResultSetPtr NewSilentResultSet(const ParseContext& ctx) {
  auto set = std::make_shared<ResultSet>();
  set->SilentMode = true;
  set->SetCaseSensitive(ctx.IsCaseSensitive());
  return set;
}

void AddSources(const ParseContext& ctx, ResultSet& set) {
  set.AddDataSourcesTo(**ctx.CurrentDataSources);
}

// After the target: a table hint (WITH (...)) or, for UPDATE, a
// parenthesised group is passed over.
size_t AfterHint(TextView sql, size_t pos, bool skipGroup, TextView object) {
  const TextView rest = RestAfter(sql, pos);
  if (BeginsWithWord(rest, U"with") || (skipGroup && StartsWith(rest, U'('))) {
    return OffsetIn(sql, rest) + HeadExpression(rest, object).size();
  }
  return OffsetIn(sql, rest);
}

enum class Clause { None, From, Where };

struct ClauseAt {
  Clause Kind = Clause::None;
  size_t Position = 0;
};

// The FROM or WHERE after an OUTPUT clause counts as well.
ClauseAt ClauseOf(TextView sql, TextView rest) {
  rest = SkipOutputClause(rest, {});
  if (BeginsWithWord(rest, U"from")) return {Clause::From, OffsetIn(sql, rest)};
  if (BeginsWithWord(rest, U"where")) return {Clause::Where, OffsetIn(sql, rest)};
  return {};
}

// The SET list of an UPDATE: column = value items separated by commas; the
// word after the last value (or an item that is itself FROM or WHERE)
// tells what follows.
ClauseAt WalkSetList(TextView sql, size_t pos, TextView object) {
  while (pos < sql.size()) {
    const TextView itemText = RestAfter(sql, pos);
    const ClauseAt itself = ClauseOf(sql, itemText);
    if (itself.Kind != Clause::None) return itself;
    const size_t itemLength = HeadExpression(itemText, object).size();
    if (itemLength == 0) return {};
    TextView rest = RestAfter(itemText, itemLength);
    // SET c += 1 assigns as SET c = 1 does.
    if (const size_t assignment = AssignmentOperatorLength(rest)) {
      const TextView value = RestAfter(rest, assignment);
      const size_t valueLength = HeadExpression(value, object).size();
      if (valueLength == 0) return {};
      rest = RestAfter(value, valueLength);
    }
    if (!StartsWith(rest, U',')) return ClauseOf(sql, rest);
    pos = OffsetIn(sql, rest) + 1;
  }
  return {};
}

// The FROM list or WHERE clause after an UPDATE or DELETE target: the
// target, when it is an alias of the FROM list, is replaced by its table,
// and the tables read become data sources.
void ReadClause(const ParseContext& ctx, TextView sql, const ClauseAt& clause, const Text& target,
                std::u32string_view verb) {
  const TextView object = *ctx.CurrentObjectName;
  const TextView text = sql.substr(clause.Position);
  ResultSetPtr set = NewSilentResultSet(ctx);
  if (clause.Kind == Clause::From) {
    size_t consumed = 0;
    const Text table = CleanedName(AdjustFromAliasesOnResultSets(*set, text, object, true, consumed, target));
    if (!table.empty()) {
      WriteLog(T("Replacing ") + Text(verb) + T(" alias [") + target + T("] with object [") + table + T("] in file [") +
                   ctx.CurrentFileName() + T("]"),
               512);
      (*ctx.CurrentDataModifications)->Remove(target);
      RecordDataModification(ctx, table);
    }
  } else if (clause.Kind == Clause::Where) {
    ProcessWhereClause(*set, text, object);
  }
  AddSources(ctx, *set);
}

// Every match of the pattern holds the (lower-case) word: a short text
// without it is not searched.
template <class F>
void ForEachMatch(TextView pattern, TextView word, TextView sql, F&& handle) {
  if (!MayHoldAnyWord(sql, {word})) return;
  size_t seen = 0;
  for (const RegExpMatch& match : ExecutePattern(pattern, sql)) {
    if (++seen % kMatchesPerHostTurn == 0) LetHostRunOrStop();
    handle(match);
  }
}

void CheckOneInsert(const ParseContext& ctx, TextView sql, const RegExpMatch& match, Text& restored) {
  const TextView object = *ctx.CurrentObjectName;
  size_t pos = match.FirstIndex + match.Value.size();
  pos += TopClauseLength(sql.substr(pos), U"into");
  const TextView head = RestAfter(sql, pos);
  const Text target = WrittenName(head, object);
  if (IsNoTarget(target)) return;
  RecordDataModification(ctx, CleanedName(target));
  pos = AfterHint(sql, OffsetIn(sql, head) + target.size(), false, object);
  TextView next = RestAfter(sql, pos);
  if (StartsWith(next, U'(')) next = RestAfter(next, HeadExpression(next, object).size());
  next = SkipOutputClause(next, object);
  if (!BeginsWithWord(next, U"select") && !BeginsWithWord(next, U"ielect")) return;
  // The SELECT of the INSERT reads; it returns nothing to the caller.
  const size_t at = OffsetIn(sql, next);
  if (restored.empty()) restored = Text(sql);
  restored[at] = platform::AsciiLower(restored[at]) == U'i' ? U's' : restored[at];
  ResultSetPtr set = NewSilentResultSet(ctx);
  size_t consumed = 0;
  ParseResultSet(*set, TextView(restored).substr(at), object, false, consumed);
  AddSources(ctx, *set);
}

void CheckOneUpdate(const ParseContext& ctx, TextView sql, const RegExpMatch& match) {
  const TextView object = *ctx.CurrentObjectName;
  size_t pos = match.FirstIndex + match.Value.size();
  pos += TopClauseLength(sql.substr(pos), {});
  const TextView head = RestAfter(sql, pos);
  // «IF (UPDATE (c) OR ...)» in a trigger tests a column: no target is
  // written in parentheses.
  if (StartsWith(head, U'(')) return;
  const Text target = WrittenName(head, object);
  if (platform::EqualsNoCase(target, U"statistics") || IsNoTarget(target)) return;
  const Text name = CleanedName(target);
  RecordDataModification(ctx, name);
  pos = AfterHint(sql, OffsetIn(sql, head) + target.size(), true, object);
  const TextView set = RestAfter(sql, pos);
  if (!BeginsWithWord(set, U"set")) {
    WriteLog(T("Unable to locate SET for UPDATE in [") + Text(object) + T("] in [") + ctx.CurrentFileName() + T("]."),
             0);
    return;
  }
  ReadClause(ctx, sql, WalkSetList(sql, OffsetIn(sql, set) + 3, object), name, U"update");
}

void CheckOneDelete(const ParseContext& ctx, TextView sql, const RegExpMatch& match) {
  const TextView object = *ctx.CurrentObjectName;
  size_t pos = match.FirstIndex + match.Value.size();
  pos += TopClauseLength(sql.substr(pos), U"from");
  const TextView head = RestAfter(sql, pos);
  const TextView target = HeadExpression(head, object);
  if (IsNoTarget(target)) return;
  const Text name = CleanedName(WithoutTableHints(target));
  RecordDataModification(ctx, name);
  pos = AfterHint(sql, OffsetIn(sql, head) + target.size(), false, object);
  ReadClause(ctx, sql, ClauseOf(sql, RestAfter(sql, pos)), name, U"delete");
}

// INSERT (columns) VALUES ..., INSERT VALUES ... and INSERT DEFAULT VALUES
// are actions of a MERGE, whose target is the MERGE's.
bool IsMergeInsert(TextView sql, const RegExpMatch& match) {
  const TextView head = RestAfter(sql, match.FirstIndex + match.Value.size());
  return StartsWith(head, U'(') || BeginsWithWord(head, U"values") || BeginsWithWord(head, U"default");
}

// MERGE [TOP (n)] [INTO] target [WITH (hints)] [[AS] alias] USING source:
// the target is changed by every action; a source named as a table is read
// (a derived source is read with the result sets).
void CheckOneMerge(const ParseContext& ctx, TextView sql, const RegExpMatch& match) {
  const TextView object = *ctx.CurrentObjectName;
  size_t pos = match.FirstIndex + match.Value.size();
  pos += TopClauseLength(sql.substr(pos), U"into");
  TextView head = RestAfter(sql, pos);
  if (BeginsWithWord(head, U"into")) head = RestAfter(head, 4);
  // MERGE JOIN and MERGE UNION are hints of a join or a query.
  if (BeginsWithWord(head, U"join") || BeginsWithWord(head, U"union") || StartsWith(head, U'(')) return;
  const Text target = WrittenName(head, object);
  if (IsNoTarget(target)) return;
  RecordWrittenTarget(ctx, target);
  TextView rest = RestAfter(sql, AfterHint(sql, OffsetIn(sql, head) + target.size(), false, object));
  if (BeginsWithWord(rest, U"as")) rest = RestAfter(rest, 2);
  if (!BeginsWithWord(rest, U"using")) rest = RestAfter(rest, GetSoloWord(rest, false, object).size());
  if (!BeginsWithWord(rest, U"using")) return;
  const TextView source = RestAfter(rest, 5);
  if (StartsWith(source, U'(')) return;
  const Text name = CleanedName(WrittenName(source, object));
  if (!IsNoTarget(name) && !IsRunTimeName(name, object)) (*ctx.CurrentDataSources)->Add(name, {});
}

}  // namespace

void RecordDataModification(const ParseContext& ctx, TextView name) {
  if (name.empty() || IsRunTimeName(name, *ctx.CurrentObjectName)) return;
  if (IsTempObject(name, *ctx.CurrentObjectName) == kLocalityPermanent ||
      !ctx.Setting().SuppressTempDataModifications) {
    (*ctx.CurrentDataModifications)->Add(name, name);
  }
}

void RecordWrittenTarget(const ParseContext& ctx, TextView written) {
  RecordDataModification(ctx, CleanedName(written));
}

void CheckInserts(const ParseContext& ctx, TextView sql) {
  Guarded(
      kClass, "CheckInserts",
      [&] {
        const IndexedTextScope indexed(sql);
        Text restored;
        ForEachMatch(kInsertPattern, U"insert", sql, [&](const RegExpMatch& match) {
          if (IsClauseMatch(match.Value, U"foa,") && !IsUpdateOrInsert(sql, match)) return;
          if (IsPrivilege(sql, match.FirstIndex) || IsMergeInsert(sql, match)) return;
          CheckOneInsert(ctx, sql, match, restored);
        });
        // A MERGE inserts, updates and deletes rows of its target; every
        // parser runs this scan, so the MERGE targets are recorded with the
        // INSERT targets.
        const QuoteParityIndex quotes(sql);  // built at the first MERGE it is asked about
        ForEachMatch(kMergePattern, U"merge", sql, [&](const RegExpMatch& match) {
          if (!quotes.InString(match.FirstIndex)) CheckOneMerge(ctx, sql, match);
        });
      },
      ErrorForm::Object, *ctx.CurrentObjectName);
}

void CheckUpdates(const ParseContext& ctx, TextView sql) {
  Guarded(
      kClass, "CheckUpdates",
      [&] {
        const IndexedTextScope indexed(sql);
        const QuoteParityIndex quotes(sql);
        ForEachMatch(kUpdatePattern, U"update", sql, [&](const RegExpMatch& match) {
          if (IsClauseMatch(match.Value, U"foia,") || quotes.InString(match.FirstIndex)) return;
          if (IsPrivilege(sql, match.FirstIndex)) return;
          CheckOneUpdate(ctx, sql, match);
        });
      },
      ErrorForm::Object, *ctx.CurrentObjectName);
}

void CheckDeletes(const ParseContext& ctx, TextView sql) {
  Guarded(
      kClass, "CheckDeletes",
      [&] {
        const IndexedTextScope indexed(sql);
        ForEachMatch(kDeletePattern, U"delete", sql, [&](const RegExpMatch& match) {
          if (IsClauseMatch(match.Value, U"foia,") || IsPrivilege(sql, match.FirstIndex)) return;
          if (IsOnCommitDeleteRows(sql, match)) return;
          CheckOneDelete(ctx, sql, match);
        });
        ForEachMatch(kTruncatePattern, U"truncate", sql, [&](const RegExpMatch& match) {
          const TextView head = RestAfter(sql, match.FirstIndex + match.Value.size());
          RecordDataModification(ctx, CleanedName(HeadExpression(head, *ctx.CurrentObjectName)));
        });
      },
      ErrorForm::Object, *ctx.CurrentObjectName);
}

}  // namespace fendrake
