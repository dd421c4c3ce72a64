#include "engine/model/RaisedErrorText.h"

#include <optional>
#include <utility>

#include "engine/support/PositionTests.h"
#include "engine/support/QuotedValues.h"
#include "engine/support/ScanText.h"

namespace fendrake {

namespace {
bool IsQuote(char32_t c) { return c == U'\'' || c == U'"'; }

size_t SkipWhiteFrom(platform::TextView text, size_t at) {
  while (at < text.size() && IsWhite(text[at])) ++at;
  return at;
}

// 'a' || 'b' (op "||") or 'a' + N'b' (op "+"): the text the literals make
// when joined, as the raise shows it; nothing when the text is anything
// else (a variable or a call among the terms, a literal left open).
std::optional<platform::Text> JoinedLiterals(platform::TextView text, platform::TextView op) {
  platform::Text joined;
  size_t at = 0;
  size_t terms = 0;
  for (;;) {
    if (at + 1 < text.size() && (text[at] == U'N' || text[at] == U'n') && text[at + 1] == U'\'') ++at;
    if (at >= text.size() || text[at] != U'\'') return std::nullopt;
    const size_t end = QuotedUnitEnd(text, at, U'\'', U'\'');
    if (end - at < 2 || text[end - 1] != U'\'') return std::nullopt;
    joined += platform::ReplaceAll(text.substr(at + 1, end - at - 2), U"''", U"'");
    ++terms;
    at = SkipWhiteFrom(text, end);
    if (at == text.size()) break;
    if (text.substr(at, op.size()) != op) return std::nullopt;
    at = SkipWhiteFrom(text, at + op.size());
  }
  if (terms < 2) return std::nullopt;
  return platform::TrimBlanks(joined);
}

bool OperatorInsideLiteral(platform::TextView text, platform::TextView op) {
  size_t pos = 0;
  while ((pos = text.find(op)) != platform::TextView::npos) {
    // The text after the operator's first character.
    if (IsInString(text.substr(pos + 1))) return true;
    text = text.substr(pos + op.size());
  }
  return false;
}
}  // namespace

void StripLiteralQuotes(platform::Text& text, platform::TextView op) {
  if (text.empty() || !IsQuote(text.front())) return;
  if (IsOneQuotedUnit(text)) {
    text = QuotedUnitValue(text);
    return;
  }
  if (std::optional<platform::Text> joined = JoinedLiterals(text, op)) {
    text = std::move(*joined);
    return;
  }
  if (OperatorInsideLiteral(text, op)) return;
  text = platform::TrimBlanks(platform::TextView(text).substr(1));
  if (!text.empty() && IsQuote(text.back())) text.pop_back();
}

platform::Text RaisedErrorKey(platform::TextView number, platform::TextView severity, platform::TextView text) {
  // A unit separator cannot come from SQL text, so the parts cannot run
  // into each other.
  return platform::Text(number) + U"\x1f" + platform::Text(severity) + U"\x1f" + platform::Text(text);
}

}  // namespace fendrake
