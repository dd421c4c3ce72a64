#include "engine/support/LineBreaks.h"

namespace fendrake {

namespace {

size_t CountLoneCarriageReturns(const platform::Text& text, size_t from) {
  size_t lone = 0;
  for (size_t at = text.find(U'\r', from); at != platform::Text::npos; at = text.find(U'\r', at + 1)) {
    if (at + 1 == text.size() || text[at + 1] != U'\n') ++lone;
  }
  return lone;
}

}  // namespace

void EndLoneCarriageReturns(platform::Text& text, size_t from) {
  if (from >= text.size()) return;
  const size_t lone = CountLoneCarriageReturns(text, from);
  if (lone == 0) return;
  size_t read = text.size();
  text.resize(text.size() + lone);
  size_t write = text.size();
  char32_t after = U'\0';  // what follows the character read, as the text came
  // Once every line feed is in, the rest already stands where it belongs.
  while (write > read) {
    const char32_t c = text[--read];
    if (c == U'\r' && after != U'\n') text[--write] = U'\n';
    text[--write] = c;
    after = c;
  }
}

}  // namespace fendrake
