#include "engine/model/ExpressionReading.h"

#include "engine/support/Expressions.h"
#include "engine/support/ObjectNames.h"

namespace fendrake {

namespace {
bool IsSpaceOrLineBreak(char32_t c) { return c == U' ' || c == U'\t' || c == U'\r' || c == U'\n'; }
}  // namespace

platform::Text TakeExpression(platform::Text& rest, platform::TextView objectName) {
  size_t start = 0;
  while (start < rest.size() && IsSpaceOrLineBreak(rest[start])) ++start;
  rest.erase(0, start);
  if (rest.empty()) return {};
  // The scanner ends an expression at a blank but not at a line break, and
  // statements here run over several lines: it reads a copy in which line
  // breaks and tabs are blanks.
  platform::Text spaced = rest;
  for (char32_t& c : spaced) {
    if (IsSpaceOrLineBreak(c)) c = U' ';
  }
  const size_t length = GetExpressionLength(spaced, objectName);
  platform::Text expression = rest.substr(0, length);
  // The scanner may take the line break after the expression with it.
  while (!expression.empty() && IsSpaceOrLineBreak(expression.back())) expression.pop_back();
  rest = platform::TrimBlanks(platform::TextView(rest).substr(length));
  return expression;
}

platform::Text CleanedName(platform::Text name) {
  size_t removed = 0;
  GetCleanedObjectName(name, removed, false, true);
  return name;
}

}  // namespace fendrake
