#include "engine/support/SectionSQLCode.h"

#include "engine/support/HTMLText.h"
#include "engine/support/Placeholders.h"

namespace fendrake {

using platform::Text;
using platform::TextView;

namespace {

constexpr TextView kTableStart = U"<table border=\"0\" summary=''><tr><td class='clsSource'> ";
constexpr TextView kTableEnd = U"</td></tr></table>";
constexpr TextView kBlankPair = U"&nbsp; ";
constexpr TextView kBlankTriple = U"&nbsp;&nbsp; ";
constexpr TextView kLineBreak = U" <br/>";

bool IsBlank(char32_t c) { return c == U' ' || c == kCode212; }

// The tag character a placeholder of generated markup (the colour tags)
// stands for, or nothing for any other character.
TextView PlaceholderTag(char32_t c) {
  switch (c) {
    case kCode210: return U"<";
    case kCode211: return U">";
    default: return U"";
  }
}

// What one character becomes; blanks and CR are handled by the caller. The
// placeholders become tags here, after nothing else could escape them.
TextView Escaped(const char32_t& c) {
  if (c == U'\n') return kLineBreak;
  const TextView tag = PlaceholderTag(c);
  if (!tag.empty()) return tag;
  const TextView reference = HTMLReference(c, kEscapeMarkup);
  return reference.empty() ? TextView(&c, 1) : reference;
}

// A run of blanks keeps every one: pairs become "&nbsp; ", and an odd run
// of three or more ends in "&nbsp;&nbsp; ".
size_t BlanksLength(size_t blanks) {
  if (blanks % 2 == 1 && blanks >= 3) return (blanks - 3) / 2 * kBlankPair.size() + kBlankTriple.size();
  return blanks / 2 * kBlankPair.size() + (blanks == 1 ? 1 : 0);
}

void AppendBlanks(Text& out, size_t blanks) {
  const bool triple = blanks % 2 == 1 && blanks >= 3;
  const size_t pairs = triple ? (blanks - 3) / 2 : blanks / 2;
  for (size_t pair = 0; pair < pairs; ++pair) out.append(kBlankPair);
  if (triple) out.append(kBlankTriple);
  if (blanks == 1) out += U' ';
}

// Walks the text once, handing each piece of the HTML to write: the length
// is counted with the same walk that writes, so the result is allocated
// once at its size.
template <class Write>
void Walk(TextView text, Write&& write) {
  size_t blanks = 0;
  for (const char32_t& c : text) {
    if (c == U'\r') continue;
    if (IsBlank(c)) {
      ++blanks;
      continue;
    }
    if (blanks > 0) {
      write(blanks, TextView());
      blanks = 0;
    }
    write(0, Escaped(c));
  }
  if (blanks > 0) write(blanks, TextView());
}

}  // namespace

// "&", "<" and ">" escaped ("&" as well, so that an entity written in the
// source shows as written), the placeholders of generated tags turned into
// the tag characters, CR dropped, runs of blanks kept with "&nbsp;", and
// each line feed written as " <br/>".
void SectionSQLCode(Text& text, bool wrapper) {
  size_t length = wrapper ? kTableStart.size() + kTableEnd.size() : 0;
  Walk(text, [&](size_t blanks, TextView piece) { length += blanks > 0 ? BlanksLength(blanks) : piece.size(); });
  Text out;
  out.reserve(length);
  if (wrapper) out.append(kTableStart);
  Walk(text, [&](size_t blanks, TextView piece) {
    if (blanks > 0) {
      AppendBlanks(out, blanks);
    } else {
      out.append(piece);
    }
  });
  if (wrapper) out.append(kTableEnd);
  text = std::move(out);
}

}  // namespace fendrake
