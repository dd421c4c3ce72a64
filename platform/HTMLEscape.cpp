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

Text EscapeHTML(TextView text, HTMLEscapes escapes) {
  Text out;
  out.reserve(text.size() + text.size() / 8);
  for (char32_t c : text) {
    const TextView reference = HTMLReference(c, escapes);
    if (reference.empty()) {
      out += c;
    } else {
      out += reference;
    }
  }
  return out;
}

}  // namespace platform
