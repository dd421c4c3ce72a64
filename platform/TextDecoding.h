#pragma once
// Decoding a file's bytes into a buffer the caller has prepared: a caller
// that reserves room for a prefix and for what it adds later decodes into
// its final buffer instead of copying a decoded text into it; and one
// UTF-8 sequence at a time, for a writer that passes bytes on as they are.
// The decoding is DecodeBytes' and FromUtf8's (Text.h), and lives beside
// them in Text.cpp.
#include <string_view>

#include "platform/Text.h"

namespace platform {

// DecodeBytes(bytes) appended to out, which keeps what it holds.
void AppendDecodedBytes(Text& out, std::string_view bytes);

// The UTF-8 sequence at bytes[at]: its length, with its character in out;
// 0 when it is not a valid one (overlong, surrogate, truncated, out of
// range), which FromUtf8 reads as U+FFFD for the first byte alone.
size_t DecodeUtf8Char(std::string_view bytes, size_t at, char32_t& out);

}  // namespace platform
