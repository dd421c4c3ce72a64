#include "platform/HTMLEscape.h"

#include <cstdint>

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

// The characters below 64 that the set replaces, one bit each; of the
// rest only DEL (a control) is ever replaced.
uint64_t EscapedBelow64(HTMLEscapes escapes) {
  uint64_t mask = escapes.Controls ? 0xFFFFFFFFull : 0;
  const auto add = [&mask](bool on, char32_t c) {
    if (on) mask |= uint64_t{1} << c;
  };
  add(escapes.Ampersand, U'&');
  add(escapes.LessThan, U'<');
  add(escapes.GreaterThan, U'>');
  add(escapes.DoubleQuote, U'"');
  add(escapes.Apostrophe, U'\'');
  return mask;
}

}  // namespace

void AppendEscapedHTML(Text& out, TextView text, HTMLEscapes escapes) {
  // Runs of kept characters are appended whole; a kept character is known
  // by a look at the set's bits, without asking for its reference.
  const uint64_t below64 = EscapedBelow64(escapes);
  const bool del = escapes.Controls;
  size_t copied = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char32_t c = text[i];
    if (c < 64 ? ((below64 >> c) & 1) == 0 : !(del && c == 0x7F)) continue;
    out.append(text.substr(copied, i - copied)).append(HTMLReference(c, escapes));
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
