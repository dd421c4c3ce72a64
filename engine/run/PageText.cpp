#include "engine/run/PageText.h"

#include "engine/support/Masking.h"

namespace fendrake {

using platform::Text;
using platform::TextView;

namespace {

TextView EntityOf(char32_t c) {
  switch (c) {
    case U'&':
      return U"&amp;";
    case U'<':
      return U"&lt;";
    case U'>':
      return U"&gt;";
    case U'"':
      return U"&quot;";
    case U'\'':
      return U"&#39;";
    default:
      return {};
  }
}

}  // namespace

Text EscapeHtml(TextView text) {
  Text out;
  out.reserve(text.size() + text.size() / 8);
  for (char32_t c : text) {
    const TextView entity = EntityOf(c);
    if (entity.empty()) {
      out += c;
    } else {
      out += entity;
    }
  }
  return out;
}

Text Unmasked(TextView rawName) {
  Text name = UnmaskText(rawName);
  UnmaskLetters(name);
  return name;
}

Text HtmlName(TextView rawName) { return EscapeHtml(Unmasked(rawName)); }

Text DescriptionHtml(TextView description) { return platform::ReplaceAll(description, U"\r\n", U"<br/>"); }

}  // namespace fendrake
