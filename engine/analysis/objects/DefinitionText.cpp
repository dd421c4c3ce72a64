/*
 * Rewrites definition text so that splitting and keyword searches meet no misleading characters.
 * ProtectPrecisions runs before a list is split and RestorePrecisions on the parts afterwards; a
 * placeholder stands for the comma in between. OutsideLiterals and OutsideParensAndLiterals share
 * one pass that swaps characters one for one, so an offset found in their result also fits the
 * input.
 */
#include "engine/analysis/objects/DefinitionText.h"

#include "engine/support/Placeholders.h"
#include "engine/support/QuotedValues.h"
#include "engine/support/RegExpObject.h"
#include "engine/support/ScanText.h"

namespace fendrake {

namespace {

bool IsWordStart(char32_t c) {
  return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') || c == U'_' || c == U'[' ||
         c == U'@' || c == U'#';
}

bool IsLineBreak(char32_t c) { return c == U'\r' || c == U'\n'; }

// What lies inside string literals (and, with parens, inside parentheses)
// becomes blanks; the brackets and quotes stay.
Text BlankedInside(TextView text, bool parens) {
  Text out(text);
  size_t depth = 0;
  // Holds the quote that opened the literal, so the other kind of quote inside it is blanked like
  // text. A doubled quote closes and reopens the literal, and both characters stay.
  char32_t quote = 0;
  for (char32_t& c : out) {
    if (quote != 0) {
      if (c == quote) {
        quote = 0;
      } else {
        c = kBlank;
      }
      continue;
    }
    if (c == U'\'' || c == U'"') {
      quote = c;
    } else if (!parens) {
      continue;
    } else if (c == U'(') {
      // Depth is tested before it grows, so the outermost pair stays and nested ones are blanked:
      // «a(b(c)d)» keeps «a(» and «)» with five blanks between.
      if (depth++ > 0) c = kBlank;
    } else if (c == U')') {
      if (depth > 0 && --depth > 0) c = kBlank;
    } else if (depth > 0) {
      c = kBlank;
    }
  }
  return out;
}

}  // namespace

Text ProtectPrecisions(TextView text) {
  static const Text replacement = Text(U"$1") + kPrecisionComma + U"$2";
  return ReplacePattern(U"(\\(\\d+\\s*),(\\s*\\d+\\))", text, replacement);
}

Text RestorePrecisions(TextView text) {
  Text out(text);
  for (char32_t& c : out) {
    if (c == kPrecisionComma) c = U',';
  }
  return out;
}

Text SpreadListText(TextView text) {
  Text out;
  out.reserve(text.size() + text.size() / 8);
  bool inLiteral = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char32_t c = text[i];
    if (IsLineBreak(c)) {
      // A CR LF pair is one break.
      if (c == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n') ++i;
      out += kBlank;
      continue;
    }
    out += c;
    // A doubled quote flips the flag twice, which leaves it as it was.
    if (c == U'\'') inLiteral = !inLiteral;
    if (c == U')' && !inLiteral && i + 1 < text.size() && IsWordStart(text[i + 1])) out += kBlank;
  }
  return out;
}

Text OutsideLiterals(TextView text) { return BlankedInside(text, false); }

Text OutsideParensAndLiterals(TextView text) { return BlankedInside(text, true); }

Text StripOuterParens(TextView value) {
  const TextView trimmed = TrimView(value);
  // In «(a)+(b)» the first parenthesis closes at 2, not at the last position 6, so nothing is
  // taken off.
  if (!StartsWith(trimmed, U'(') || FindMatchingClose(trimmed, 0, U'(', U')') != trimmed.size() - 1) {
    return Text(trimmed);
  }
  return Text(TrimView(trimmed.substr(1, trimmed.size() - 2)));
}

}  // namespace fendrake
