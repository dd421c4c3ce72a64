#include "engine/support/HTMLText.h"

#include "engine/support/Masking.h"
#include "engine/support/Placeholders.h"
#include "engine/support/SectionSQLCode.h"

namespace fendrake {

using platform::Text;
using platform::TextView;

TextView HTMLReference(char32_t c, HTMLEscapes escapes) {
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

Text UnmaskedText(TextView text) {
  Text out = UnmaskText(text);
  UnmaskLetters(out);
  return out;
}

void UnmaskInPlace(Text& text) {
  UnmaskTextInPlace(text);
  UnmaskLetters(text);
}

Text HTMLName(TextView name) { return EscapeHTML(UnmaskedText(name)); }

Text SQLTextAsHTML(TextView text) {
  Text html = UnmaskedText(text);
  // SectionSQLCode opens the placeholders of generated markup as tags; text
  // from SQL never carries markup, so one found here is not let through.
  for (char32_t& c : html) {
    if (c == kCode210 || c == kCode211 || c == kCode212) c = U'\uFFFD';
  }
  SectionSQLCode(html, false);
  return html;
}

}  // namespace fendrake
