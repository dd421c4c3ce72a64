#pragma once
// A parameter's direction word: both flags are set when the text, blanks
// around it aside and without regard to case, is the dialect's output word.
#include "platform/Text.h"

namespace kestrine {

inline void TestDirectionWord(platform::TextView input, platform::TextView word, bool& blnValidDirection,
                              bool& blnIsOutput) {
  const bool match = platform::EqualsNoCase(platform::TrimBlanks(input), word);
  blnValidDirection = match;
  blnIsOutput = match;
}

}  // namespace kestrine
