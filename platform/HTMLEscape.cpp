#include "platform/HTMLEscape.h"

namespace platform {

TextView HTMLReference(char32_t c, HTMLEscapes escapes) {
  if (escapes.Controls && (c < 0x20 || c == 0x7F)) return U" ";
  switch (c) {
    case U'&': return escapes.Ampersand ? U"&amp;" : U"";
    case U'<': return escapes.LessThan ? U"&lt;" : U"";
    case U'>': return escapes.GreaterThan ? U"&gt;" : U"";
    case U'"': return escapes.DoubleQuote ? U"&quot;" : U"";
    case U'\'': return escapes.Apostrophe ? U"&#39;" : U"";
    default: return U"";
  }
}

namespace {
// Every character an escape can replace lies below "?" (0x3F) or is DEL:
// the rest is passed over without a look at the set.
bool MayBeEscaped(char32_t c) { return c < 0x3F || c == 0x7F; }
}  // namespace

void AppendEscapedHTML(Text& out, TextView text, HTMLEscapes escapes) {
  // Runs of kept characters are appended whole.
  size_t copied = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (!MayBeEscaped(text[i])) continue;
    const TextView reference = HTMLReference(text[i], escapes);
    if (reference.empty()) continue;
    out.append(text.substr(copied, i - copied)).append(reference);
    copied = i + 1;
  }
  out.append(text.substr(copied));
}

Text EscapeHTML(TextView text, HTMLEscapes escapes) {
  Text out;
  out.reserve(text.size() + text.size() / 8);
  AppendEscapedHTML(out, text, escapes);
  return out;
}

}  // namespace platform
