#include "engine/analysis/statements/InsertHead.h"

#include "engine/analysis/statements/OutputClause.h"
#include "engine/analysis/text/StatementText.h"
#include "engine/analysis/text/TopClause.h"
#include "engine/support/KeywordEnd.h"
#include "engine/support/QuotedValues.h"
#include "engine/support/RegExpObject.h"
#include "engine/support/ScanText.h"
#include "engine/support/Words.h"
#include "engine/support/modHost.h"

namespace fendrake {

namespace {

constexpr size_t kMatchesPerHostTurn = 50;
// «INSERT[dbo].[T]» inserts as «INSERT [dbo].[T]» does.
constexpr TextView kInsertPattern = U"\\s+insert" SQL_NAME_KEYWORD_END U"|'insert" SQL_NAME_KEYWORD_END;

// Where the target is looked for: at the last character of the match, the
// white space after INSERT, or after the match when none followed it.
size_t TargetSearchStart(TextView text, const RegExpMatch& match) {
  const size_t end = match.FirstIndex + match.Value.size();
  return IsPatternSpace(text[end - 1]) ? end - 1 : end;
}

// The text after the target's name. A start phrase ends before a bracket
// that follows a bare part (dbo.[Queue]), so the parts are read until one
// does not end with the dot.
TextView AfterTarget(TextView rest) {
  for (;;) {
    const size_t part = GetStartPhrase(rest, {}).size();
    const bool dotted = part > 0 && rest[part - 1] == U'.';
    rest = RestAfter(rest, part);
    if (!dotted) return rest;
  }
}

// The offset of what follows the head of the INSERT whose keyword ends at
// pos (a TOP clause, the target, a table hint, a column list and an OUTPUT
// clause passed over), npos when a group of it is not closed.
size_t RowSourceOfInsert(TextView text, size_t pos) {
  TextView rest = RestAfter(text, pos);
  rest = RestAfter(rest, ReadTopClause(rest).Length);
  if (BeginsWithWord(rest, U"into")) rest = RestAfter(rest, 4);
  rest = AfterTarget(rest);
  // WITH(TABLOCK) reads as WITH (TABLOCK) does.
  if (BeginsWithWord(rest, U"with")) rest = RestAfter(rest, 4);
  for (int group = 0; group < 2 && StartsWith(rest, U'('); ++group) {
    size_t end = 0;
    GetParenValue(rest, end, true);
    if (end == 0) return TextView::npos;
    rest = RestAfter(rest, end);
  }
  rest = SkipOutputClause(rest, {});
  return OffsetIn(text, rest);
}

}  // namespace

std::vector<size_t> InsertRowSources(TextView text) {
  std::vector<size_t> sources;
  size_t seen = 0;
  for (const RegExpMatch& match : ExecutePattern(kInsertPattern, text)) {
    if (++seen % kMatchesPerHostTurn == 0) LetHostRunOrStop();
    const size_t at = RowSourceOfInsert(text, TargetSearchStart(text, match));
    if (at != TextView::npos) sources.push_back(at);
  }
  return sources;
}

}  // namespace fendrake
