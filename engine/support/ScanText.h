#pragma once
// Small view helpers shared by the scanners. A blank is the space character
// only; line breaks and other control characters are ordinary characters.
#include <algorithm>
#include <cstddef>

#include "platform/Text.h"

namespace fendrake {

using platform::Text;
using platform::TextView;

inline constexpr char32_t kBlank = U' ';

// White space as the pattern engine's \s reads it (ASCII only).
inline constexpr bool IsPatternSpace(char32_t c) {
  return c == U' ' || (c >= U'\t' && c <= U'\r');
}

// A word character as the pattern engine's \w and \b read it (ASCII only).
inline constexpr bool IsPatternWordCharacter(char32_t c) {
  return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') || c == U'_';
}

// Where the white space that ends at `end` begins: a scan that goes on
// after text it has read starts there, as its patterns may begin with \s.
inline size_t StartOfSpaceBefore(TextView text, size_t end) {
  end = std::min(end, text.size());
  while (end > 0 && IsPatternSpace(text[end - 1])) --end;
  return end;
}

// Blanks and line breaks alike: a header often runs over several lines.
inline constexpr bool IsWhite(char32_t c) { return c == U' ' || c == U'\t' || c == U'\r' || c == U'\n'; }

inline TextView SkipWhite(TextView text) {
  size_t i = 0;
  while (i < text.size() && IsWhite(text[i])) ++i;
  return text.substr(i);
}

inline TextView TrimWhite(TextView text) {
  text = SkipWhite(text);
  while (!text.empty() && IsWhite(text.back())) text.remove_suffix(1);
  return text;
}

inline size_t CountBlanks(TextView text) {
  const size_t first = text.find_first_not_of(kBlank);
  return first == TextView::npos ? text.size() : first;
}

inline TextView SkipBlanks(TextView text) { return text.substr(CountBlanks(text)); }

inline TextView TrimView(TextView text) {
  text = SkipBlanks(text);
  const size_t last = text.find_last_not_of(kBlank);
  return last == TextView::npos ? TextView{} : text.substr(0, last + 1);
}

// The text without its trailing blanks, as a view of it.
inline TextView TrimRightView(TextView text) {
  const size_t last = text.find_last_not_of(kBlank);
  return last == TextView::npos ? TextView{} : text.substr(0, last + 1);
}

// The same as TrimView, in place: the rest of the text is not copied.
inline void TrimBlanksInPlace(Text& text) {
  const size_t last = text.find_last_not_of(kBlank);
  text.resize(last == Text::npos ? 0 : last + 1);
  text.erase(0, CountBlanks(text));
}

inline bool StartsWith(TextView text, char32_t c) { return !text.empty() && text.front() == c; }
inline bool EndsWith(TextView text, char32_t c) { return !text.empty() && text.back() == c; }

// The text ends in a number written with its decimal point and no decimals
// («1024.», «x / 0.»): that point ends the number. A name never begins with
// a digit, so such a dot never joins the parts of a dotted name.
inline bool EndsInDecimalPoint(TextView text) {
  if (!EndsWith(text, U'.')) return false;
  size_t start = text.size() - 1;
  while (start > 0 && text[start - 1] >= U'0' && text[start - 1] <= U'9') --start;
  if (start == text.size() - 1) return false;
  return start == 0 || (!IsPatternWordCharacter(text[start - 1]) && text[start - 1] != U'.' &&
                        text[start - 1] != U'@' && text[start - 1] != U'#' && text[start - 1] != U'$');
}

// The text ends in a dot that a further part of a dotted name follows.
inline bool EndsInNameDot(TextView text) { return EndsWith(text, U'.') && !EndsInDecimalPoint(text); }

inline size_t CountOf(TextView text, char32_t c) {
  return static_cast<size_t>(std::count(text.begin(), text.end(), c));
}

// The head of a text as log lines quote it.
inline Text LogExcerpt(TextView text) { return Text(text.substr(0, 20)); }

// A stretch of input (an expression, a statement, the rest of a batch) as a
// log line quotes it: its head, with "..." where it was cut. A line that
// fired once per term and quoted the rest of the batch made the log grow
// with the square of the input.
inline constexpr size_t kLogQuoteLength = 200;
inline Text LogQuote(TextView text) {
  if (text.size() <= kLogQuoteLength) return Text(text);
  Text quoted(text.substr(0, kLogQuoteLength));
  quoted += U"...";
  return quoted;
}

}  // namespace fendrake
