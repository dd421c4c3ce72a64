#pragma once
// Text <-> the UTF-8 that the XML library holds. Characters that XML 1.0
// cannot carry (control characters other than tab, CR and LF, lone
// surrogates, U+FFFE, U+FFFF) become U+FFFD on the way in, so every
// document the engine builds serialises to well-formed XML.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/Text.h"

namespace platform {

// Whether XML 1.0 can carry the character (ToXmlUtf8 writes U+FFFD for
// one it cannot).
bool AllowedInXml(char32_t c);
std::string ToXmlUtf8(TextView text);
// The length of the run of bytes that begins bytes and that XML carries as
// they are (ASCII, no control character but tab, LF and CR), none of them
// `stop`: a writer passes such a run on whole.
size_t PlainXmlBytes(std::string_view bytes, char stop);
// nullptr gives the empty text.
Text FromXmlUtf8(const unsigned char* bytes);
// As FromXmlUtf8, and frees bytes (memory the XML library handed over).
Text TakeXmlUtf8(unsigned char* bytes);

}  // namespace platform
