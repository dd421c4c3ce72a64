/*
 * Measures a TOP clause at the head of a text by moving one offset past the value, then past an
 * optional PERCENT and WITH TIES, and keeps a view of a parenthesised value.
 */
#include "engine/analysis/text/TopClause.h"

#include "engine/analysis/text/StatementText.h"
#include "engine/support/QuotedValues.h"

namespace fendrake {

namespace {

size_t SpaceAt(TextView text, size_t at) {
  while (at < text.size() && IsPatternSpace(text[at])) ++at;
  return at;
}

bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

// Past the number or the parenthesised expression after TOP; npos when
// neither follows.
size_t ValueEnd(TextView text, size_t at, TextView& group) {
  if (at < text.size() && text[at] == U'(') {
    const size_t close = FindMatchingClose(text, at, U'(', U')');
    if (close == TextView::npos) return TextView::npos;
    group = text.substr(at, close + 1 - at);
    return close + 1;
  }
  const size_t start = at;
  while (at < text.size() && (IsDigit(text[at]) || text[at] == U'.')) ++at;
  // A number running into a word, as in «10x», is no value.
  if (at == start || (at < text.size() && IsPatternWordCharacter(text[at]))) return TextView::npos;
  return at;
}

}  // namespace

TopClause ReadTopClause(TextView text) {
  TopClause clause;
  if (!BeginsWithWord(text, U"top")) return clause;
  size_t at = SpaceAt(text, 3);
  // TOP 10 needs white space between; TOP(10) does not.
  if (at == 3 && (at >= text.size() || text[at] != U'(')) return clause;
  at = ValueEnd(text, at, clause.Group);
  if (at == TextView::npos) return {};
  at = SpaceAt(text, at);
  if (BeginsWithWord(text.substr(at), U"percent")) at = SpaceAt(text, at + 7);
  if (BeginsWithWord(text.substr(at), U"with")) {
    const size_t ties = SpaceAt(text, at + 4);
    // A WITH not followed by TIES is left unconsumed, since it belongs to what comes next.
    if (ties > at + 4 && BeginsWithWord(text.substr(ties), U"ties")) at = SpaceAt(text, ties + 4);
  }
  // Trailing space is included: «TOP (5) PERCENT WITH TIES a» gives 26, the offset of «a».
  clause.Length = at;
  return clause;
}

}  // namespace fendrake
