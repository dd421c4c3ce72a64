/*
 * Builds lookup keys from names and paths, and blanks string literals, each in a fresh string.
 */
#include "engine/analysis/text/TextRoutines.h"

#include "engine/support/Nibbler.h"

namespace fendrake {

namespace {
Text WithoutChars(TextView text, TextView chars) {
  Text out;
  out.reserve(text.size());
  for (char32_t c : text) {
    if (chars.find(c) == TextView::npos) out.push_back(c);
  }
  return out;
}
}  // namespace

Text NormaliseObjectName(TextView name, bool caseSensitive) {
  Text key = platform::TrimBlanks(WithoutChars(name, U"[]"));
  // Trimmed again because removing the quotes can expose blanks: "[' a ']" is "' a '" after the
  // first step and "a" after this one.
  key = platform::TrimBlanks(WithoutChars(key, U"'"));
  return caseSensitive ? Nibbler::HexEncode(key) : key;
}

Text JoinAppliesToPath(TextView path) {
  Text key;
  for (const Text& part : platform::Split(path, U"^^")) {
    const Text trimmed = platform::TrimBlanks(part);
    if (trimmed.empty()) continue;
    // Testing the key, not the part's index, avoids a leading "__" when the first parts were
    // empty.
    if (!key.empty()) key += U"__";
    key += trimmed;
  }
  return key;
}

Text EmptyStringLiterals(TextView text) {
  Text out;
  out.reserve(text.size());
  size_t from = 0;
  for (;;) {
    const size_t open = text.find(U'\'', from);
    if (open == TextView::npos) break;
    // A doubled quote counts as two adjacent literals, so 'it''s' becomes '''' and the quotes stay
    // balanced.
    const size_t close = text.find(U'\'', open + 1);
    if (close == TextView::npos) break;
    out.append(text.substr(from, open - from));
    out += U"''";
    from = close + 1;
  }
  out.append(text.substr(from));
  return out;
}

}  // namespace fendrake
