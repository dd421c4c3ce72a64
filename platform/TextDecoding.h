#pragma once
// Decoding a file's bytes into a buffer the caller has prepared: a caller
// that reserves room for a prefix and for what it adds later decodes into
// its final buffer instead of copying a decoded text into it. The decoding
// is DecodeBytes' (Text.h), and lives beside it in Text.cpp.
#include <string_view>

#include "platform/Text.h"

namespace platform {

// DecodeBytes(bytes) appended to out, which keeps what it holds.
void AppendDecodedBytes(Text& out, std::string_view bytes);

}  // namespace platform
