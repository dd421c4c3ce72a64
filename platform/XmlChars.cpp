#include "platform/XmlChars.h"

#include <libxml/xmlmemory.h>

namespace platform {
namespace {

bool AllowedInXml(char32_t c) {
  if (c < 0x20) return c == U'\t' || c == U'\n' || c == U'\r';
  if (c >= 0xD800 && c <= 0xDFFF) return false;
  return c != 0xFFFE && c != 0xFFFF && c <= 0x10FFFF;
}

}  // namespace

std::string ToXmlUtf8(TextView text) {
  for (char32_t c : text) {
    if (!AllowedInXml(c)) {
      Text clean(text);
      for (char32_t& d : clean) {
        if (!AllowedInXml(d)) d = 0xFFFD;
      }
      return ToUtf8(clean);
    }
  }
  return ToUtf8(text);
}

Text FromXmlUtf8(const unsigned char* bytes) {
  if (!bytes) return {};
  return FromUtf8(reinterpret_cast<const char*>(bytes));
}

Text TakeXmlUtf8(unsigned char* bytes) {
  Text text = FromXmlUtf8(bytes);
  xmlFree(bytes);
  return text;
}

}  // namespace platform
