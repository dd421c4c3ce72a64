#pragma once
// Names and values put into generated SQL: a name in brackets with each
// "]" doubled, a text as N'...' with each "'" doubled, so no name or value
// can end its quoting early.
#include "platform/Text.h"

namespace fendrake {

platform::Text Bracketed(platform::TextView name);
// "[owner].[name]".
platform::Text Qualified(platform::TextView owner, platform::TextView name);
platform::Text NString(platform::TextView text);
// The text with each "'" doubled (the inside of a quoted literal).
platform::Text DoubledQuotes(platform::TextView text);

}  // namespace fendrake
