#pragma once
// Pattern searches of the scanners: literal and raw pattern matches, the
// pattern that finds an object's name in any quoting, and the attribute
// value that follows a match. All searches are global and ignore ASCII case.
// A regular-expression object handed in is reused (its settings are
// overwritten); without one the function makes its own.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <utility>

#include "platform/RegExp.h"
#include "platform/Text.h"

namespace platform {
class RegExpCode;
}

namespace fendrake {

using platform::RegExp;
using platform::RegExpMatch;
using platform::RegExpMatches;
using platform::Text;
using platform::TextView;

// The literal with every metacharacter of a pattern escaped.
Text EscapeRegExpLiteral(TextView literal);

// A pattern fragment that matches the dotted name with each part bare,
// bracketed or quoted: «dbo.t» gives [\["']?dbo[\]"']?\.[\["']?t[\]"']?.
Text GetObjectExpressionQuery(TextView name);

// True when the name followed by the suffix pattern does not occur in the
// text, or first occurs before the offset (counted from 0).
bool IsDropValid(TextView suffix, TextView name, TextView text, RegExp* regExp, size_t offset);

// Every case-insensitive occurrence of the literal.
RegExpMatches GetPatternMatches(TextView literal, TextView text, RegExp* regExp = nullptr);
// Every case-insensitive match of the pattern.
RegExpMatches GetRawPatternMatches(TextView pattern, TextView text, RegExp* regExp = nullptr);

// The attribute value that follows the first match of the pattern, or "".
Text ExtractItemFromObject(RegExp* regExp, TextView pattern, TextView text);
// The value after the match: a quoted value without its quotes, else the
// text up to the next blank and then up to the next ">".
Text GetDetailName(TextView text, const RegExpMatch& match);
// The text from the start position (from 1), cut before the delimiter when
// it occurs at the second position or later, trimmed.
Text GetName(TextView delimiter, TextView text, size_t start);

// Walks the matches of a case-insensitive pattern one at a time, so a scan
// that stops early does not pay for the rest of a long text. Each match is
// [start, end) counted from 0; the text before a match counts as context.
class PatternCursor {
 public:
  PatternCursor(TextView pattern, TextView text);
  std::optional<std::pair<size_t, size_t>> Next();
  // The next match begins at the offset or later (never earlier than now).
  void SkipTo(size_t offset) { offset_ = std::max(offset_, offset); }

 private:
  Text pattern_;
  TextView text_;
  std::shared_ptr<platform::RegExpCode> code_;
  size_t offset_ = 0;
};

}  // namespace fendrake
