#pragma once
// A name as the file system holds it is bytes, and they need not be UTF-8
// (a Windows-1252 name from a copied archive: "caf\xE9.sql"). Its text
// keeps every byte: a byte that is no part of valid UTF-8 becomes the
// character U+DC00 + byte (U+DC80 to U+DCFF, lone surrogates, which no
// decoded text holds), and that character becomes the byte again when the
// name goes back to the system. Shown anywhere (a log, a page, the XML
// document, the contents) it is U+FFFD, as the UTF-8 writer gives every
// lone surrogate.
#include <string>
#include <string_view>

#include "platform/Text.h"

namespace platform {

// Bytes of a name (a path, an argument, an entry of a folder) -> its text.
Text FromNameBytes(std::string_view bytes);
// Its text -> the very bytes the name had.
std::string ToNameBytes(TextView text);
// Whether c stands for a byte of a name that is no part of valid UTF-8.
constexpr bool IsNameByte(char32_t c) { return c >= 0xDC80 && c <= 0xDCFF; }

}  // namespace platform
