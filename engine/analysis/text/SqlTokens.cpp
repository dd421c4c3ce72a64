#include "engine/analysis/text/SqlTokens.h"

namespace fendrake {

namespace {

bool IsWordChar(char32_t c) {
  return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') || c == U'_' ||
         c == U'@' || c == U'#' || c == U'$';
}

// text[i] opens a literal or quoted name that close ends; a doubled close
// stays inside. The offset after it (the end of the text when unclosed).
size_t SkipQuoted(TextView text, size_t i, char32_t close) {
  for (size_t j = i + 1; j < text.size(); ++j) {
    if (text[j] != close) continue;
    if (j + 1 < text.size() && text[j + 1] == close) {
      ++j;
      continue;
    }
    return j + 1;
  }
  return text.size();
}

}  // namespace

std::vector<SqlToken> TokeniseSql(TextView text) {
  std::vector<SqlToken> tokens;
  uint32_t depth = 0;
  size_t i = 0;
  while (i < text.size()) {
    const char32_t c = text[i];
    if (c == U'\'' || c == U'"') {
      i = SkipQuoted(text, i, c);
    } else if (c == U'[') {
      const size_t end = SkipQuoted(text, i, U']');
      tokens.push_back({i, end, depth, false});
      i = end;
    } else if (c == U'(' || c == U')') {
      depth = c == U'(' ? depth + 1 : (depth > 0 ? depth - 1 : 0);
      ++i;
    } else if (c == U';') {
      tokens.push_back({i, i + 1, depth, true});
      ++i;
    } else if (IsWordChar(c)) {
      size_t j = i;
      while (j < text.size() && IsWordChar(text[j])) ++j;
      tokens.push_back({i, j, depth, false});
      i = j;
    } else {
      ++i;
    }
  }
  return tokens;
}

}  // namespace fendrake
