/*
 * Escapes UTF-8 by looking up each byte in a 256-entry table that holds either the reference to
 * write or null for a byte that goes out as it is. The attribute table is the text table with
 * three more entries.
 */
#include "platform/XmlEscape.h"

#include <array>
#include <cstdint>

#include "platform/Text.h"
#include "platform/XmlChars.h"

namespace platform {
namespace {

using Table = std::array<const char*, 256>;

constexpr Table TextReferences() {
  Table table{};
  table['&'] = "&amp;";
  table['<'] = "&lt;";
  table['>'] = "&gt;";
  table['\r'] = "&#13;";
  return table;
}

constexpr Table AttributeReferences() {
  Table table = TextReferences();
  table['"'] = "&quot;";
  table['\t'] = "&#9;";
  table['\n'] = "&#10;";
  return table;
}

constexpr Table kText = TextReferences();
constexpr Table kAttribute = AttributeReferences();

// Runs of bytes without a reference go out whole.
void AppendEscaped(std::string& out, std::string_view bytes, const Table& references) {
  size_t run = 0;
  for (size_t k = 0; k < bytes.size(); ++k) {
    // char may be signed, so a byte from 0x80 up needs the cast to stay a valid index.
    const char* reference = references[static_cast<uint8_t>(bytes[k])];
    if (!reference) continue;
    // For "a<b" this appends "a" and "&lt;" at k = 1 and sets run to 2; the tail "b" follows after
    // the loop.
    out.append(bytes.data() + run, k - run).append(reference);
    run = k + 1;
  }
  out.append(bytes.data() + run, bytes.size() - run);
}

}  // namespace

void AppendXmlAttributeValue(std::string& out, std::string_view utf8) { AppendEscaped(out, utf8, kAttribute); }

void AppendXmlText(std::string& out, std::string_view utf8) { AppendEscaped(out, utf8, kText); }

void AppendXmlAttribute(std::string& out, std::string_view name, std::string_view utf8) {
  out.append(" ").append(name).append("=\"");
  // Most values are plain ASCII and carried as they are.
  if (PlainXmlBytes(utf8, '\0') == utf8.size()) {
    AppendXmlAttributeValue(out, utf8);
  } else {
    AppendXmlAttributeValue(out, ToXmlUtf8(FromUtf8(utf8)));
  }
  out.append("\"");
}

}  // namespace platform
