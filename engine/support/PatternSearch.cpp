#include "engine/support/PatternSearch.h"

#include "engine/support/ScanGuard.h"
#include "engine/support/ScanText.h"
#include "platform/RegExpCode.h"

namespace fendrake {
namespace {

using platform::T;

constexpr TextView kMetacharacters = U"\\^$.|?*+()[]{}";

RegExpMatches FindAll(RegExp* regExp, TextView pattern, TextView text) {
  RegExp own;
  RegExp& re = regExp ? *regExp : own;
  re.Pattern = Text(pattern);
  re.Global = true;
  re.IgnoreCase = true;
  return re.Execute(text);
}

// The value up to the closing quote; "" when the value is empty.
Text QuotedDetail(TextView text, size_t quoteIndex) {
  const char32_t quote = text[quoteIndex];
  if (quoteIndex + 1 < text.size() && text[quoteIndex + 1] == quote) return {};
  return GetName(TextView(&quote, 1), text, quoteIndex + 2);
}

}  // namespace

Text EscapeRegExpLiteral(TextView literal) {
  Text out;
  out.reserve(literal.size() * 2);
  for (char32_t c : literal) {
    if (kMetacharacters.find(c) != TextView::npos) out += U'\\';
    out += c;
  }
  return out;
}

Text GetObjectExpressionQuery(TextView name) {
  return GuardedScanWithName("modHelper", "GetObjectExpressionQuery", name, [&] {
    Text pattern;
    for (const Text& part : platform::Split(name, U".")) {
      if (!pattern.empty()) pattern += T("\\.");
      pattern += T("[\\[\"']?") + EscapeRegExpLiteral(part) + T("[\\]\"']?");
    }
    return pattern;
  });
}

bool IsDropValid(TextView suffix, TextView name, TextView text, RegExp* regExp, size_t offset) {
  return GuardedScanWithName("modHelper", "IsDropValid", name, [&] {
    const RegExpMatches matches = FindAll(regExp, GetObjectExpressionQuery(name) + Text(suffix), text);
    return matches.empty() || matches.front().FirstIndex < offset;
  });
}

RegExpMatches GetPatternMatches(TextView literal, TextView text, RegExp* regExp) {
  return GuardedScan("modHelper", "GetPatternMatches", {},
                     [&] { return FindAll(regExp, EscapeRegExpLiteral(literal), text); });
}

RegExpMatches GetRawPatternMatches(TextView pattern, TextView text, RegExp* regExp) {
  return GuardedScan("modHelper", "GetRawPatternMatches", {}, [&] { return FindAll(regExp, pattern, text); });
}

Text ExtractItemFromObject(RegExp* regExp, TextView pattern, TextView text) {
  return GuardedScan("modHelper", "ExtractItemFromObject", {}, [&]() -> Text {
    const RegExpMatches matches = FindAll(regExp, pattern, text);
    return matches.empty() ? Text() : GetDetailName(text, matches.front());
  });
}

Text GetDetailName(TextView text, const RegExpMatch& match) {
  const size_t after = match.FirstIndex + match.Length;
  if (after >= text.size()) return {};
  if (text[after] == U'"' || text[after] == U'\'') return QuotedDetail(text, after);
  const Text word = GetName(U" ", text, after + 1);
  return GetName(U">", word, 1);
}

Text GetName(TextView delimiter, TextView text, size_t start) {
  if (start < 1 || start > text.size()) return {};
  TextView rest = text.substr(start - 1);
  const size_t cut = rest.find(delimiter);
  if (cut != TextView::npos && cut >= 1) rest = rest.substr(0, cut);
  return Text(TrimView(rest));
}

PatternCursor::PatternCursor(TextView pattern, TextView text)
    : pattern_(pattern), text_(text), code_(platform::RegExpCode::Get(pattern_, true)) {}

std::optional<std::pair<size_t, size_t>> PatternCursor::Next() {
  if (offset_ > text_.size()) return std::nullopt;
  const platform::RegExpSearch found = code_->Search(text_, offset_);
  if (found == platform::RegExpSearch::LimitHit) {
    LogScanProblem(T("Regular expression match limit reached, taken as no match. Pattern: ") + pattern_);
  }
  if (found != platform::RegExpSearch::Found) {
    offset_ = text_.size() + 1;
    return std::nullopt;
  }
  size_t start = 0;
  size_t end = 0;
  code_->Group(0, start, end);
  offset_ = end > start ? end : end + 1;
  return std::make_pair(start, end);
}

}  // namespace fendrake
