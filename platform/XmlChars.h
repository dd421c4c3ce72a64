#pragma once
// Text <-> the UTF-8 that the XML library holds. Characters that XML 1.0
// cannot carry (control characters other than tab, CR and LF, lone
// surrogates, U+FFFE, U+FFFF) become U+FFFD on the way in, so every
// document the engine builds serialises to well-formed XML.
#include <string>

#include "platform/Text.h"

namespace platform {

std::string ToXmlUtf8(TextView text);
// nullptr gives the empty text.
Text FromXmlUtf8(const unsigned char* bytes);
// As FromXmlUtf8, and frees bytes (memory the XML library handed over).
Text TakeXmlUtf8(unsigned char* bytes);

}  // namespace platform
