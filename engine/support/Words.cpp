#include "engine/support/Words.h"

#include "engine/support/QuotedValues.h"
#include "engine/support/ScanGuard.h"
#include "engine/support/ScanText.h"

namespace fendrake {
namespace {

using platform::T;

enum class Unit { SoloWord, StartPhrase };

size_t UnitWordEnd(TextView text, Unit unit) {
  for (size_t i = 0; i < text.size(); ++i) {
    const char32_t c = text[i];
    if (c == kBlank) return i;
    if (i == 0) continue;
    if (c == U'[' || c == U'(' || c == U'\'' || c == U'"') return i;
    if (c == U'=' && unit == Unit::SoloWord) return i;
    if (c == U'+' && i + 1 < text.size() && text[i + 1] == U'@') return i;
  }
  return text.size();
}

// A concatenation operator left at the end of a word is not part of it.
void DropTrailingConcatenation(Text& word) {
  if (EndsWith(word, U'+')) word.pop_back();
  if (word.size() >= 2 && word.ends_with(U"||")) word.resize(word.size() - 2);
}

// Length of the bracketed or quoted unit at the head, 0 when it is open.
size_t QuotedOrBracketedUnit(TextView text) {
  const char32_t first = text.front();
  if (first == U'[') {
    const size_t close = FindClosingBracket(text, 1);
    return close == TextView::npos ? 0 : close + 1;
  }
  return QuotedUnitEnd(text, 0, first, first);
}

// The innermost unit of the text; prefixes that only lead to another unit
// ("N", "::" and, for phrases, a quoted part and its dot) go to prefix.
TextView InnermostUnit(TextView& text, Unit unit, Text& prefix, int& levels) {
  for (;; ++levels) {
    if (text.empty()) return {};
    const char32_t first = text.front();
    if (first == U'\'' || first == U'"' || first == U'[') {
      const size_t length = QuotedOrBracketedUnit(text);
      if (unit == Unit::StartPhrase && length > 0 && length < text.size() && text[length] == U'.') {
        const size_t next = length + 1 + CountBlanks(text.substr(length + 1));
        prefix += text.substr(0, next);
        text = text.substr(next);
        continue;
      }
      return text.substr(0, length);
    }
    if (first == U'(') {
      size_t close = TextView::npos;
      FindMatchingClose(text, 0, U'(', U')', &close);
      if (close == TextView::npos) return {};
      return unit == Unit::StartPhrase ? text.substr(1, close - 1) : text.substr(0, close + 1);
    }
    if (first == U'N' && text.size() > 1 && (text[1] == U'\'' || text[1] == U'"')) {
      prefix += first;
      text = text.substr(1);
      continue;
    }
    if (text.starts_with(U"::")) {
      const size_t next = 2 + CountBlanks(text.substr(2));
      prefix += text.substr(0, next);
      text = text.substr(next);
      continue;
    }
    return text.substr(0, UnitWordEnd(text, unit));
  }
}

Text LeadingUnit(TextView text, Unit unit, TextView objectName) {
  Text prefix;
  int levels = 0;
  TextView rest = text;
  Text inner(InnermostUnit(rest, unit, prefix, levels));
  DropTrailingConcatenation(inner);
  if (!rest.empty() && TrimView(inner).empty()) {
    const char* what = unit == Unit::SoloWord ? "solo word" : "start phrase";
    LogScanProblem(T("Attempt to locate a valid ") + T(what) + T(" for [") + LogExcerpt(rest) + T("] in object [") +
                   Text(objectName) + T("] resulted in no matches.  Processing errors may result."));
  }
  Text result = prefix + inner;
  for (int level = 0; level < levels; ++level) DropTrailingConcatenation(result);
  return result;
}

// The blanks before an argument list go with the span when the list is
// followed by a dot or closes a dotted name.
bool SpanTakesBlanksBeforeList(TextView list, int words) {
  if (words > 1) return true;
  size_t close = TextView::npos;
  FindMatchingClose(list, 0, U'(', U')', &close);
  return close != TextView::npos && StartsWith(SkipBlanks(list.substr(close + 1)), U'.');
}

}  // namespace

Text GetSoloWord(TextView text, bool lowerCase, TextView objectName) {
  return GuardedScan("modHelper", "GetSoloWord", objectName, [&] {
    Text word = LeadingUnit(text, Unit::SoloWord, objectName);
    return lowerCase ? platform::LowerAscii(word) : word;
  });
}

Text GetStartPhrase(TextView text, TextView objectName) {
  return GuardedScan("modHelper", "GetStartPhrase", objectName,
                     [&] { return LeadingUnit(text, Unit::StartPhrase, objectName); });
}

Text GetEndPhrase(TextView text, TextView objectName) {
  return GuardedScan("modHelper", "GetEndPhrase", objectName, [&]() -> Text {
    if (text.size() < 2) return {};
    const char32_t last = text.back();
    const TextView head = text.substr(0, text.size() - 1);
    size_t from = TextView::npos;
    if (last == U'\'' || last == U'"') {
      from = head.rfind(last);
    } else if (last == U']') {
      from = text.rfind(U'[');
    } else {
      const size_t blank = head.rfind(kBlank);
      from = blank == TextView::npos ? 0 : blank + 1;
    }
    return from == TextView::npos ? Text() : Text(text.substr(from));
  });
}

Text GetIdentifer(TextView text, Text& span, TextView objectName) {
  return GuardedScanWithName("modHelper", "GetIdentifer", objectName, [&] {
    Text identifier;
    span.clear();
    TextView rest = text;
    int words = 0;
    for (;;) {
      const Text word = GetSoloWord(rest, false, objectName);
      rest = rest.substr(word.size());
      const size_t blanks = CountBlanks(rest);
      const TextView next = rest.substr(blanks);
      identifier += word;
      span += word;
      ++words;
      const bool progressed = !word.empty() || blanks > 0;
      if (progressed && (EndsInNameDot(word) || StartsWith(next, U'.'))) {
        span += rest.substr(0, blanks);
        rest = next;
        continue;
      }
      const bool quotedEnd = EndsWith(word, U']') || EndsWith(word, U'\'') || EndsWith(word, U'"');
      if (StartsWith(next, U'(') && !quotedEnd && SpanTakesBlanksBeforeList(next, words)) {
        span += rest.substr(0, blanks);
      }
      return identifier;
    }
  });
}

}  // namespace fendrake
