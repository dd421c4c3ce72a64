#include "engine/support/SectionSQLCode.h"

#include "engine/support/Placeholders.h"

namespace fendrake {

using platform::Text;

namespace {

// "&" goes first, so that an entity written in the source ("&lt;") shows as
// written and the "&nbsp;" put in below is not escaped again.
Text EscapedWithTags(const Text& text) {
  Text out;
  out.reserve(text.size() + text.size() / 8);
  for (char32_t c : text) {
    switch (c) {
      case U'&':
        out += U"&amp;";
        break;
      case U'>':
        out += U"&gt;";
        break;
      case U'<':
        out += U"&lt;";
        break;
      case kCode210:
        out += U'<';
        break;
      case kCode211:
        out += U'>';
        break;
      case kCode212:
        out += U' ';
        break;
      case U'\r':
        break;
      default:
        out += c;
    }
  }
  return out;
}

}  // namespace

void SectionSQLCode(Text& text, bool wrapper) {
  text = EscapedWithTags(text);
  // Twice over, so that a run of three or more blanks keeps every one.
  text = platform::ReplaceAll(text, U"  ", U"&nbsp; ");
  text = platform::ReplaceAll(text, U"  ", U"&nbsp; ");
  text = platform::ReplaceAll(text, U"\n", U" <br/>");
  if (wrapper) {
    text = U"<table border=\"0\" summary=''><tr><td class='clsSource'> " + text + U"</td></tr></table>";
  }
}

}  // namespace fendrake
