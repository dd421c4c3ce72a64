#include "engine/analysis/statements/DynamicTerms.h"

#include <algorithm>
#include <vector>

#include "engine/support/CommentIndex.h"
#include "engine/support/EngineDialect.h"
#include "engine/support/Expressions.h"
#include "engine/support/Masking.h"
#include "engine/support/QuotedValues.h"
#include "engine/support/ScanText.h"
#include "engine/support/Words.h"
#include "engine/support/modErrorHandler.h"

namespace fendrake {

namespace {

bool IsQuote(char32_t c) { return c == U'\'' || c == U'"'; }

bool IsNameChar(char32_t c) {
  return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') || c == U'_' ||
         c == U'@' || c == U'#' || c == U'$';
}

bool HeadIsCase(TextView text) {
  return text.size() >= 4 && platform::EqualsNoCase(text.substr(0, 4), U"case") &&
         (text.size() == 4 || !IsNameChar(text[4]));
}

// Offset of the quote that opens a literal at the head ("'", "N'", "n'"),
// npos when the text does not begin with one.
size_t LiteralQuote(TextView text) {
  if (!text.empty() && IsQuote(text[0])) return 0;
  if (text.size() > 1 && (text[0] == U'N' || text[0] == U'n') && IsQuote(text[1])) return 1;
  return TextView::npos;
}

DynamicTerm Taking(TextView text, size_t used, bool isCase = false) {
  used = std::max<size_t>(1, std::min(used, text.size()));
  return {Text(text.substr(0, used)), used, isCase};
}

}  // namespace

DynamicTerm ReadDynamicTerm(TextView text, TextView objectName) {
  if (text.empty()) return {};
  if (text.front() == U'(') {
    const size_t close = FindMatchingClose(text, 0, U'(', U')');
    return Taking(text, close == TextView::npos ? text.size() : close + 1);
  }
  if (HeadIsCase(text)) {
    size_t offset = 0;
    OffsetForCase(text, false, objectName, offset);
    return Taking(text, offset > 1 ? offset - 1 : 4, true);
  }
  if (const size_t quote = LiteralQuote(text); quote != TextView::npos) {
    return Taking(text, QuotedUnitEnd(text, quote, text[quote], text[quote]));
  }
  const Text phrase = GetStartPhrase(text, objectName);
  // The phrase is the head of the text as written (a trailing operator left
  // out); anything else is taken one character at a time.
  if (!phrase.empty() && text.starts_with(phrase)) return Taking(text, phrase.size());
  return Taking(text, 1);
}

size_t FollowingGroupEnd(TextView text, size_t termEnd, const DynamicTerm& term) {
  if (term.IsCase || termEnd >= text.size()) return termEnd;
  const size_t open = termEnd + CountBlanks(text.substr(termEnd));
  if (open >= text.size() || text[open] != U'(') return termEnd;
  const size_t close = FindMatchingClose(text, open, U'(', U')');
  return close == TextView::npos ? text.size() : close + 1;
}

bool IsVariableName(TextView text) {
  if (text.size() < 2 || text.front() != U'@') return false;
  for (char32_t c : text.substr(1)) {
    if (!IsNameChar(c)) return false;
  }
  return true;
}

bool IsRunTimeName(TextView name, TextView objectName) {
  if (name.find(kRunTimeValue) == TextView::npos) return false;
  Text shown(name);
  std::erase(shown, kRunTimeValue);
  WriteLog(platform::T("The name [") + shown + platform::T("] in object [") + Text(objectName) +
               platform::T("] is built by dynamic SQL from a value known only at run time; it is not recorded."),
           4);
  return true;
}

bool MayHoldLineComment(TextView text) {
  const bool slashes = EngineDialect() == kDialectSqlAnywhere;
  // "--", its mask, or "//": one pass over pairs of equal characters.
  for (size_t i = 1; i < text.size(); ++i) {
    const char32_t c = text[i];
    if (c == text[i - 1] && (c == U'-' || c == kCode8 || (slashes && c == U'/'))) return true;
  }
  return false;
}

void EndLineCommentsAtJoins(Text& decoded) {
  if (decoded.find(kOpenJoin) == Text::npos) return;
  // Most texts hold no line comment: their joins simply go.
  if (!MayHoldLineComment(decoded)) {
    std::erase(decoded, kOpenJoin);
    return;
  }
  // Read with every open join as a line feed: a line comment that runs up
  // to one ends there, and none of them changes what else the text holds.
  Text read = UnmaskText(decoded);
  for (char32_t& c : read) {
    if (c == kOpenJoin || c == kLiteralLineBreak) c = U'\n';
  }
  const CommentIndex index(read);
  const std::vector<SqlComment>& comments = index.Comments();
  auto comment = comments.begin();
  size_t kept = 0;
  for (size_t i = 0; i < decoded.size(); ++i) {
    char32_t c = decoded[i];
    if (c == kOpenJoin) {
      while (comment != comments.end() && comment->End < i) ++comment;
      if (comment == comments.end() || !comment->Line || comment->End != i) continue;
      c = U'\n';
    }
    decoded[kept++] = c;
  }
  decoded.resize(kept);
}

Text DecodeLiteral(TextView term) {
  if (term.size() <= 2) return Text(term);
  Text value(term);
  const size_t quote = LiteralQuote(term);
  if (quote != TextView::npos && term.size() - quote >= 2 && term.back() == term[quote]) {
    value = Text(term.substr(quote + 1, term.size() - quote - 2));
  }
  return platform::ReplaceAll(value, U"''", U"'");
}

}  // namespace fendrake
