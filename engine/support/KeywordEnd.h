#pragma once
// Where a keyword of a statement ends. SQL needs no blank between a keyword
// and a "(", "[" or quote that opens what follows it: «SELECT(SELECT 1)»,
// «INSERT INTO[dbo].[T]», «CREATE FUNCTION[dbo].[f](@a int)» and
// «EXEC('...')» read as they do with a blank between. Where white space
// follows a keyword, it is taken as «\s+» takes it, so that reading stays
// as it was.
#include <algorithm>
#include <cstddef>

#include "engine/support/ScanText.h"
#include "platform/Text.h"

// In a pattern, after a keyword: the white space after it or, with none,
// the place before a "(", "[" or quote, which is left to what follows.
#define SQL_KEYWORD_END U"(?:\\s+|(?=[(\\[\"']))"

// As SQL_KEYWORD_END, after a keyword that a table name follows (INSERT,
// INTO, UPDATE, DELETE, MERGE, TRUNCATE TABLE): only a bracket or a double
// quote may open the name. «UPDATE(c)» in a trigger tests a column; it
// changes no table.
#define SQL_NAME_KEYWORD_END U"(?:\\s+|(?=[\\[\"]))"

// As SQL_KEYWORD_END where only a blank, as KeywordEndsAt says, ends the
// keyword.
#define SQL_KEYWORD_BLANK_END U"(?: |(?=[(\\[\"']))"

namespace fendrake {

using platform::TextView;

// A keyword that the text holds up to `at` ends there: a blank follows, or
// a "(", "[" or quote does, with none between.
inline bool KeywordEndsAt(TextView text, size_t at) {
  if (at >= text.size()) return false;
  const char32_t next = text[at];
  return next == kBlank || next == U'(' || next == U'[' || next == U'\'' || next == U'"';
}

// The text begins with the keyword (any case), which ends with the text or
// as KeywordEndsAt says: the names that DROP and CREATE statements list
// and the words between them are read this way.
inline bool BeginsWithKeyword(TextView text, TextView word) {
  if (text.size() < word.size() || !platform::EqualsNoCase(text.substr(0, word.size()), word)) return false;
  return text.size() == word.size() || KeywordEndsAt(text, word.size());
}

// The lower-case keyword occurs in the text (any case) and ends there as
// KeywordEndsAt says; nothing is copied.
inline bool ContainsKeyword(TextView text, TextView lower) {
  auto from = text.begin();
  for (;;) {
    const auto found = std::search(from, text.end(), lower.begin(), lower.end(),
                                   [](char32_t a, char32_t b) { return platform::AsciiLower(a) == b; });
    if (found == text.end()) return false;
    const size_t end = static_cast<size_t>(found - text.begin()) + lower.size();
    if (KeywordEndsAt(text, end)) return true;
    from = found + 1;
  }
}

}  // namespace fendrake
