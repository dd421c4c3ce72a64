#include "engine/support/HTMLText.h"

#include "engine/support/Masking.h"
#include "engine/support/Placeholders.h"
#include "engine/support/SectionSQLCode.h"

namespace fendrake {

using platform::Text;
using platform::TextView;

Text EscapeHTML(TextView text) {
  Text out;
  out.reserve(text.size() + text.size() / 8);
  for (char32_t c : text) {
    switch (c) {
      case U'&':
        out += U"&amp;";
        break;
      case U'<':
        out += U"&lt;";
        break;
      case U'>':
        out += U"&gt;";
        break;
      case U'"':
        out += U"&quot;";
        break;
      case U'\'':
        out += U"&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

Text UnmaskedText(TextView text) {
  Text out = UnmaskText(text);
  UnmaskLetters(out);
  return out;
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
