/*
 * Recognises a parenthesised list of table hints and cuts it off the end of a table expression.
 * The helpers take an offset and return the one past what they read, npos from the index helpers
 * meaning failure, so a single left-to-right scan decides without copying text. WithoutTableHints
 * shortens its view only after IsTableHintGroup has accepted the group.
 */
#include "engine/analysis/text/TableHints.h"

#include "engine/analysis/text/StatementText.h"
#include "engine/support/QuotedValues.h"

namespace fendrake {

namespace {

bool IsHintWord(TextView word) {
  return InWordList(word, {U"nolock", U"readuncommitted", U"readcommitted", U"repeatableread", U"serializable",
                           U"updlock", U"holdlock", U"rowlock", U"paglock", U"tablock", U"tablockx", U"readpast",
                           U"xlock", U"nowait", U"fastfirstrow", U"noexpand"});
}

size_t SkipSpace(TextView text, size_t at) {
  while (at < text.size() && IsPatternSpace(text[at])) ++at;
  return at;
}

size_t WordEnd(TextView text, size_t at) {
  while (at < text.size() && IsPatternWordCharacter(text[at])) ++at;
  return at;
}

// The longest name the server allows, with its brackets.
constexpr size_t kLongestBracketedName = 130;

// Past an index name or number: a word or a bracketed name; npos when
// neither stands there.
size_t IndexNameEnd(TextView text, size_t at) {
  if (at < text.size() && text[at] == U'[') {
    // The search starts at the bracket, so close is relative to at: in «INDEX([ix])» at is 6,
    // close is 3 and the result is 10.
    const size_t close = text.substr(at, kLongestBracketedName).find(U']');
    return close == TextView::npos ? close : at + close + 1;
  }
  const size_t end = WordEnd(text, at);
  return end == at ? TextView::npos : end;
}

// Past the index of INDEX(ix, 2) or INDEX = ix; npos when neither follows.
size_t IndexEnd(TextView text, size_t at) {
  at = SkipSpace(text, at);
  if (at < text.size() && text[at] == U'=') return IndexNameEnd(text, SkipSpace(text, at + 1));
  if (at >= text.size() || text[at] != U'(') return TextView::npos;
  for (at = SkipSpace(text, at + 1); at < text.size(); at = SkipSpace(text, at)) {
    if (text[at] == U')') return at + 1;
    if (text[at] == U',') {
      ++at;
      continue;
    }
    at = IndexNameEnd(text, at);
    if (at == TextView::npos) return at;
  }
  return TextView::npos;
}

}  // namespace

bool IsTableHintGroup(TextView text, size_t open) {
  if (open >= text.size() || text[open] != U'(') return false;
  size_t hints = 0;
  for (size_t at = SkipSpace(text, open + 1); at < text.size(); at = SkipSpace(text, at)) {
    // An empty «()» is refused, because a call without arguments looks the same.
    if (text[at] == U')') return hints > 0;
    if (text[at] == U',') {
      ++at;
      continue;
    }
    // A character that starts no word gives an empty word, which matches no hint and ends the
    // scan.
    const size_t end = WordEnd(text, at);
    const TextView word = text.substr(at, end - at);
    if (platform::EqualsNoCase(word, U"index")) {
      at = IndexEnd(text, end);
      if (at == TextView::npos) return false;
    } else if (IsHintWord(word)) {
      at = end;
    } else {
      return false;
    }
    ++hints;
  }
  return false;
}

TextView WithoutTableHints(TextView expression) {
  const TextView trimmed = TrimView(expression);
  const size_t open = trimmed.find(U'(');
  if (open == 0 || open == TextView::npos || !IsTableHintGroup(trimmed, open)) return expression;
  // The group must end the expression: in «dbo.T (ROWLOCK)» open is 6, the match 14 and the size
  // 15, leaving «dbo.T».
  if (FindMatchingClose(trimmed, open, U'(', U')') + 1 != trimmed.size()) return expression;
  return TrimView(trimmed.substr(0, open));
}

}  // namespace fendrake
