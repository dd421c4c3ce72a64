#include "engine/support/SectionSQLCode.h"

#include "engine/support/HTMLText.h"
#include "engine/support/Placeholders.h"

namespace fendrake {

using platform::Text;

namespace {

// The placeholders of generated markup (the colour tags) become the tag
// characters they stand for; carriage returns are dropped, the line feeds
// become breaks below. Runs after the escape, so the tags are not escaped.
Text PlaceholdersToTags(Text text) {
  size_t kept = 0;
  for (char32_t c : text) {
    switch (c) {
      case kCode210: text[kept++] = U'<'; break;
      case kCode211: text[kept++] = U'>'; break;
      case kCode212: text[kept++] = U' '; break;
      case U'\r': break;
      default: text[kept++] = c;
    }
  }
  text.resize(kept);
  return text;
}

}  // namespace

void SectionSQLCode(Text& text, bool wrapper) {
  // "&" is escaped too, so that an entity written in the source ("&lt;")
  // shows as written and the "&nbsp;" put in below is not escaped again.
  text = PlaceholdersToTags(EscapeHTML(text, kEscapeMarkup));
  // Twice over, so that a run of three or more blanks keeps every one.
  text = platform::ReplaceAll(text, U"  ", U"&nbsp; ");
  text = platform::ReplaceAll(text, U"  ", U"&nbsp; ");
  text = platform::ReplaceAll(text, U"\n", U" <br/>");
  if (wrapper) {
    text = U"<table border=\"0\" summary=''><tr><td class='clsSource'> " + text + U"</td></tr></table>";
  }
}

}  // namespace fendrake
