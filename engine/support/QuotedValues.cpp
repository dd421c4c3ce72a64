#include "engine/support/QuotedValues.h"

#include <algorithm>

#include "engine/support/ParenthesisIndex.h"
#include "engine/support/ScanGuard.h"
#include "engine/support/ScanText.h"

namespace fendrake {

using platform::T;

size_t QuotedUnitEnd(TextView text, size_t openIndex, char32_t open, char32_t close) {
  size_t end = openIndex + 1;
  size_t from = openIndex + 1;
  for (;;) {
    const size_t found = text.find(close, from);
    if (found == TextView::npos) return end;
    if (found + 1 < text.size() && text[found + 1] == open) {
      end = found + 2;
      from = found + 2;
      continue;
    }
    return found + 1;
  }
}

bool IsOneQuotedUnit(TextView text) {
  if (text.size() < 2 || (text.front() != U'\'' && text.front() != U'"') || text.back() != text.front()) return false;
  return QuotedUnitEnd(text, 0, text.front(), text.front()) == text.size();
}

Text QuotedUnitValue(TextView text) {
  const char32_t quote = text.front();
  return platform::ReplaceAll(TrimView(text.substr(1, text.size() - 2)), Text(2, quote), Text(1, quote));
}

Text GetQuotedValue(TextView text, char32_t open, char32_t close, size_t& endPos) {
  const size_t openIndex = text.find(open);
  if (openIndex == TextView::npos) {
    endPos = 0;
    return Text(text);
  }
  endPos = QuotedUnitEnd(text, openIndex, open, close);
  return Text(text.substr(openIndex, endPos - openIndex));
}

Text GetSingleQuotedValue(TextView text, size_t& endPos) { return GetQuotedValue(text, U'\'', U'\'', endPos); }
Text GetDoubleQuotedValue(TextView text, size_t& endPos) { return GetQuotedValue(text, U'"', U'"', endPos); }
Text GetBracedValue(TextView text, size_t& endPos) { return GetQuotedValue(text, U'[', U']', endPos); }

namespace {

// One past the literal, quoted name or bracketed name that opens at i; the
// text's end when it does not close. A doubled quote inside a literal reads
// as two literals side by side, which ends in the same place.
size_t QuotedUnitSkip(TextView text, size_t i) {
  const size_t end = text[i] == U'[' ? FindClosingBracket(text, i + 1) : text.find(text[i], i + 1);
  return end == TextView::npos ? text.size() : end + 1;
}

// A close is looked for directly so far past where the search starts;
// a search that goes on past that asks the index, when there is one. Most
// groups and names close nearby, and an index read to answer them would
// cost every statement step a pass over its whole text.
constexpr size_t kNearClose = 1024;

}  // namespace

size_t FindClosingBracket(TextView text, size_t from) {
  if (from >= text.size()) return TextView::npos;
  const size_t near = text.substr(0, std::min(text.size(), from + kNearClose)).find(U']', from);
  if (near != TextView::npos || from + kNearClose >= text.size()) return near;
  size_t close = TextView::npos;
  ParenthesisIndex* index = ParenthesisIndex::Covering(text);
  if (index != nullptr && index->FindBracket(text, from + kNearClose, close)) return close;
  return text.find(U']', from + kNearClose);
}

size_t FindMatchingClose(TextView text, size_t openIndex, char32_t open, char32_t close, size_t* lastClose) {
  // A parenthesis inside a literal or a quoted or bracketed name is text
  // («CHARINDEX('(', name)», «[a(b]»): it neither opens nor closes a group.
  const bool parentheses = open == U'(' && close == U')';
  const char32_t marks[] = {open, close, U'\'', U'"', U'['};
  const TextView searched(marks, parentheses ? 5 : 2);
  size_t far = parentheses ? openIndex + kNearClose : TextView::npos;
  size_t depth = 1;
  size_t last = TextView::npos;
  for (size_t i = text.find_first_of(searched, openIndex + 1); i != TextView::npos;
       i = text.find_first_of(searched, i + 1)) {
    if (i > far) {
      far = TextView::npos;
      size_t match = 0;
      size_t indexedLast = TextView::npos;
      ParenthesisIndex* index = ParenthesisIndex::Covering(text);
      if (index != nullptr && index->Find(text, openIndex, match, indexedLast)) {
        if (lastClose) *lastClose = indexedLast;
        return match;
      }
    }
    if (text[i] == open) {
      ++depth;
      continue;
    }
    if (text[i] != close) {
      i = QuotedUnitSkip(text, i) - 1;
      continue;
    }
    last = i;
    if (--depth == 0) break;
  }
  if (lastClose) *lastClose = last;
  return depth == 0 ? last : TextView::npos;
}

Text GetParenValue(TextView text, size_t& endPos, bool includeParens, TextView objectName) {
  return GuardedScan("modCore", "GetParenValue", objectName, [&]() -> Text {
    const size_t open = text.find(U'(');
    if (open == TextView::npos) {
      endPos = text.size();
      return Text(text);
    }
    size_t close = TextView::npos;
    FindMatchingClose(text, open, U'(', U')', &close);
    if (close == TextView::npos) {
      endPos = 0;
      LogScanProblem(T("Attempt to locate a closing parenthesis for [") + LogExcerpt(text) + T("] in object [") +
                     Text(objectName) + T("] resulted in no matches.  Processing errors may result."));
      return {};
    }
    endPos = close + 1;
    if (includeParens) return Text(text.substr(open, close - open + 1));
    return Text(text.substr(open + 1, close - open - 1));
  });
}

}  // namespace fendrake
