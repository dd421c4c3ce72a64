#include "engine/analysis/objects/DefinitionSources.h"

#include "engine/support/RegExpObject.h"

namespace fendrake {

namespace {

// Where a comment or a quoted unit that starts at i ends (i itself when
// none starts there): -- to the line's end, /* */ nested, '...', "..." and
// [...].
size_t SkipUnit(TextView text, size_t i) {
  const char32_t c = text[i];
  const char32_t next = i + 1 < text.size() ? text[i + 1] : U'\0';
  if (c == U'-' && next == U'-') {
    const size_t end = text.find(U'\n', i);
    return end == TextView::npos ? text.size() : end;
  }
  if (c == U'/' && next == U'*') {
    size_t depth = 0;
    for (size_t j = i; j + 1 < text.size(); ++j) {
      if (text[j] == U'/' && text[j + 1] == U'*') {
        ++depth;
        ++j;
      } else if (text[j] == U'*' && text[j + 1] == U'/') {
        ++j;
        if (--depth == 0) return j + 1;
      }
    }
    return text.size();
  }
  if (c == U'\'' || c == U'"' || c == U'[') {
    const size_t end = text.find(c == U'[' ? U']' : c, i + 1);
    return end == TextView::npos ? text.size() : end + 1;
  }
  return i;
}

// The offsets of the matches in the batch as written, outside comments and
// quoted units: one pass over the text.
std::vector<size_t> DefinitionsInSource(TextView source, TextView definitionPattern) {
  std::vector<size_t> found;
  const RegExpMatches matches = ExecutePattern(definitionPattern, source);
  size_t match = 0;
  size_t i = 0;
  while (i < source.size() && match < matches.size()) {
    while (match < matches.size() && matches[match].FirstIndex < i) ++match;
    if (match < matches.size() && matches[match].FirstIndex == i) found.push_back(i);
    const size_t end = SkipUnit(source, i);
    i = end > i ? end : i + 1;
  }
  return found;
}

}  // namespace

std::vector<TextView> SourcesOfDefinitions(TextView source, TextView definitionPattern, size_t count) {
  std::vector<TextView> sources(count, source);
  if (count < 2) return sources;
  const std::vector<size_t> starts = DefinitionsInSource(source, definitionPattern);
  if (starts.size() != count) return sources;
  for (size_t i = 0; i < count; ++i) {
    const size_t from = i == 0 ? 0 : starts[i];
    const size_t to = i + 1 < count ? starts[i + 1] : source.size();
    sources[i] = source.substr(from, to - from);
  }
  return sources;
}

}  // namespace fendrake
