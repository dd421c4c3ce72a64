#pragma once
// Narrowing text that is all ASCII to bytes a block at a time, shared by
// the UTF-8 and XML writers: most source and HTML is ASCII.
#include "platform/Text.h"

namespace platform {

// Whether the text is all ASCII; if so, its characters are written to `to`
// (room for text.size() bytes) as bytes.
bool NarrowedAscii(TextView text, char* to);

// Writes the text as UTF-8 at `to`, which has room for 4 bytes a character,
// and returns where the bytes end: for writers that keep their own room.
char* WriteUtf8(TextView text, char* to);

}  // namespace platform
