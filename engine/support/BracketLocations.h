#pragma once
// Where the first bracketed group of a text opens and closes, and where the
// leading part of a definition (its data type) ends. Positions count from
// 1; 0 means not found.
#include <cstddef>

#include "platform/Text.h"

namespace fendrake {

using platform::TextView;

// The first opening character and the closing character that matches it.
// When a closing character comes before the first opening one (or there is
// no opening one), open is 0 and close is that first closing character;
// when the opening character is never closed, close is 0.
void GetBracketLocations(TextView text, size_t& open, size_t& close, char32_t openChar, char32_t closeChar);
void GetParenLocations(TextView text, size_t& open, size_t& close);
void GetBraceLocations(TextView text, size_t& open, size_t& close);

// The end of the leading part of a definition: after its first
// parenthesised or bracketed group, at the first comma outside that group,
// or at " as " (whose position goes to asPos); the text length + 1 when
// none of them applies.
size_t GetEndLocation(TextView definition, size_t& asPos, size_t start = 1);

}  // namespace fendrake
