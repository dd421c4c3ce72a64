// INSERT ... SELECT: the SELECT fills the target and returns nothing to the
// caller, so its first letter is masked ("ielect") before the result-set
// analysis runs; the insert analysis restores it.
#include <span>
#include <utility>

#include "engine/analysis/statements/BodyAnalysis.h"
#include "engine/analysis/statements/OutputClause.h"
#include "engine/support/KeywordEnd.h"
#include "engine/analysis/text/StatementText.h"
#include "engine/analysis/text/TopClause.h"
#include "engine/support/QuotedValues.h"
#include "engine/support/RegExpObject.h"
#include "engine/support/modErrorHandler.h"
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

// The offset of the SELECT of the INSERT whose keyword ends at pos (a TOP
// clause, the target, a table hint, a column list and an OUTPUT clause
// passed over), npos when there is none.
size_t SelectOfInsert(TextView text, size_t pos) {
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
  const Text phrase = GetStartPhrase(rest, {});
  if (phrase.empty() || platform::AsciiLower(phrase.front()) != U's') return TextView::npos;
  return OffsetIn(text, rest);
}

// Each CR LF becomes one blank, in place: a body of megabytes is not
// copied for it. Returns the length kept.
size_t LineBreaksToBlanks(std::span<char32_t> text) {
  size_t kept = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n') {
      text[kept++] = U' ';
      ++i;
    } else {
      text[kept++] = text[i];
    }
  }
  return kept;
}

}  // namespace

size_t AdjustInsertSelectIn(const ParseContext& ctx, std::span<char32_t> sql) {
  return Guarded(
      "HTMLGenerator", "AdjustInsertSelect",
      [&] {
        const size_t kept = LineBreaksToBlanks(sql);
        if (!*ctx.Flags.ChangesData && !*ctx.Flags.UsesTempTables) return kept;
        const TextView text(sql.data(), kept);
        size_t seen = 0;
        for (const RegExpMatch& match : ExecutePattern(kInsertPattern, text)) {
          if (++seen % kMatchesPerHostTurn == 0) LetHostRunOrStop();
          const size_t at = SelectOfInsert(text, TargetSearchStart(text, match));
          if (at != TextView::npos) sql[at] = U'i';
        }
        return kept;
      },
      ErrorForm::Object, *ctx.CurrentObjectName);
}

Text AdjustInsertSelect(const ParseContext& ctx, Text sql) {
  Text text = std::move(sql);
  text.resize(AdjustInsertSelectIn(ctx, text));
  return text;
}

}  // namespace fendrake
