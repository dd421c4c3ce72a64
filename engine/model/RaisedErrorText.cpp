#include "engine/model/RaisedErrorText.h"

#include "engine/support/PositionTests.h"
#include "engine/support/QuotedValues.h"

namespace fendrake {

namespace {
bool IsQuote(char32_t c) { return c == U'\'' || c == U'"'; }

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
