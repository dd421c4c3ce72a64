#include "engine/model/ExpressionReading.h"

#include <algorithm>

#include "engine/support/Expressions.h"
#include "engine/support/ObjectNames.h"

namespace fendrake {

using platform::Text;
using platform::TextView;

namespace {
bool IsSpaceOrLineBreak(char32_t c) { return c == U' ' || c == U'\t' || c == U'\r' || c == U'\n'; }
}  // namespace

Text SpacedForExpressions(TextView text) {
  Text spaced(text);
  for (char32_t& c : spaced) {
    if (IsSpaceOrLineBreak(c)) c = U' ';
  }
  return spaced;
}

ExpressionRest::ExpressionRest(TextView text, TextView spaced, size_t from) {
  from = std::min(from, text.size());
  size_t end = text.size();
  while (end > from && text[end - 1] == U' ') --end;
  text_ = text.substr(from, end - from);
  spaced_ = spaced.substr(from, end - from);
  TrimBlanks();
}

void ExpressionRest::Drop(size_t count) {
  count = std::min(count, text_.size());
  text_.remove_prefix(count);
  spaced_.remove_prefix(count);
}

void ExpressionRest::TrimBlanks() {
  size_t count = 0;
  while (count < text_.size() && text_[count] == U' ') ++count;
  Drop(count);
}

void ExpressionRest::TrimSpaceAndLineBreaks() {
  size_t count = 0;
  while (count < text_.size() && IsSpaceOrLineBreak(text_[count])) ++count;
  Drop(count);
}

void ExpressionRest::DropLeadingComma() {
  if (!StartsWith(U',')) return;
  Drop(1);
  TrimBlanks();
}

Text TakeExpression(ExpressionRest& rest, TextView objectName) {
  rest.TrimSpaceAndLineBreaks();
  if (rest.empty()) return {};
  const size_t length = GetExpressionLength(rest.Spaced(), objectName);
  Text expression(rest.View().substr(0, length));
  // The scanner may take the line break after the expression with it.
  while (!expression.empty() && IsSpaceOrLineBreak(expression.back())) expression.pop_back();
  rest.Drop(length);
  rest.TrimBlanks();
  return expression;
}

Text CleanedName(Text name) {
  size_t removed = 0;
  GetCleanedObjectName(name, removed, false, true);
  return name;
}

}  // namespace fendrake
