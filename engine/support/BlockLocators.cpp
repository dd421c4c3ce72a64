#include "engine/support/BlockLocators.h"

#include "engine/support/EngineDialect.h"
#include "engine/support/PatternSearch.h"
#include "engine/support/PositionTests.h"
#include "engine/support/ScanGuard.h"
#include "engine/support/ScanText.h"

namespace fendrake {
namespace {

using platform::T;

constexpr TextView kStatementKeywords =
    U"\\bselect\\b|\\b(?:else|end)?if\\b|\\bbegin\\b|\\binsert\\b|\\bdelete\\b|\\bcreate\\b|\\bset\\b|\\bdrop\\b|"
    U"\\btruncate\\b|\\bdeclare\\b|\\balter\\s+|\\breturn\\b|\\braiserror\\b|\\bupdate\\b|\\bexec\\b|"
    U"\\brollback\\b|\\bcommit\\b|\\bend\\b|\\bgoto\\b";

bool StartsWithNoCase(TextView text, TextView prefix) {
  return text.size() >= prefix.size() && platform::EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

bool IsAsciiWordChar(char32_t c) {
  return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') || c == U'_';
}

// The word after the BEGIN at offset.
TextView WordAfterBegin(TextView text, size_t beginOffset) {
  TextView rest = text.substr(beginOffset + 5);
  size_t first = 0;
  while (first < rest.size() && !IsAsciiWordChar(rest[first])) ++first;
  size_t last = first;
  while (last < rest.size() && IsAsciiWordChar(rest[last])) ++last;
  return rest.substr(first, last - first);
}

// Pairs openings with closings by depth and gives the index of the closing
// that ends the first block.
size_t ClosingOfFirstBlock(const RegExpMatches& opens, const RegExpMatches& closes) {
  const size_t n = opens.size();
  const size_t m = closes.size();
  if (n == 1) return 0;
  size_t i = 0;
  size_t j = 0;
  long depth = 0;
  size_t steps = 0;
  do {
    if (opens[i].FirstIndex < closes[j].FirstIndex && i != n - 1) {
      ++depth;
      ++i;
    } else {
      --depth;
      if (depth > 0 || (depth == 0 && i == n - 1)) ++j;
    }
  } while (depth != 0 && j < m && i < n && ++steps <= n + m);
  return j < m ? j : m - 1;
}

}  // namespace

bool FindStartOfNextCommand(TextView text, size_t& offset) {
  return GuardedScan("modHelper", "FindStartOfNextCommand", {}, [&] {
    PatternCursor keywords(kStatementKeywords, text);
    PrefixState before(text);
    while (const auto found = keywords.Next()) {
      offset = found->first;
      if (StartsWithNoCase(text.substr(found->first), U"alter") &&
          StartsWithNoCase(text.substr(found->second), U"column")) {
        continue;
      }
      before.AdvanceTo(found->first);
      if (!before.InString() && !before.InParenBlock()) return true;
    }
    return false;
  });
}

bool LocateConditionalBlock(TextView text, size_t& start, size_t& end, TextView objectName) {
  return GuardedScan("modHelper", "LocateConditionalBlock", objectName, [&] {
    const bool anywhere = EngineDialect() == kDialectSqlAnywhere;
    const RegExpMatches opens = GetRawPatternMatches(
        anywhere ? U"\\bbegin\\s+[^;]|\\s+case\\s+[^;]|\\s+if\\s+[^;]|\\s+loop\\s+[^;]" : U"\\bbegin\\s+|\\bcase\\s+",
        text);
    const RegExpMatches closes = GetRawPatternMatches(anywhere ? U"\\bend\\b|\\bendif\\b" : U"\\bend\\b", text);
    const size_t n = opens.size();
    const size_t m = closes.size();
    if (n < m) {
      LogScanProblem(T("Unbalanced conditional blocks.  Start [") + platform::ToText(static_cast<long long>(n)) +
                     T("] End [") + platform::ToText(static_cast<long long>(m)) +
                     T("].  An attempt to locate a fully formed block will occur, but parsing errors may result."));
    }
    if (n == 0 || m == 0) return false;
    const RegExpMatch& first = opens.front();
    if (!StartsWithNoCase(TrimView(first.Value), U"begin") ||
        platform::EqualsNoCase(WordAfterBegin(text, first.FirstIndex), U"transaction")) {
      return false;
    }
    start = first.FirstIndex;
    end = closes.front().FirstIndex;
    if (start >= end) {
      if (end < start) start = 0;
      return false;
    }
    const RegExpMatch& closing = closes[ClosingOfFirstBlock(opens, closes)];
    end = closing.FirstIndex + closing.Length;
    return true;
  });
}

}  // namespace fendrake
