#pragma once
// The hexadecimal codec used for case-sensitive collection keys and for
// texts stored as hexadecimal digits. A character that Windows-1252 holds
// becomes its byte as two upper-case digits; any other character becomes
// "00" and the six digits of its code point. No text holds NUL, so the
// long form cannot be taken for a short one and every text decodes back.
#include "platform/Text.h"

namespace fendrake {

class Nibbler {
 public:
  static platform::Text HexEncode(platform::TextView text);
  // Reads pairs of digits; a last single digit is read alone; a pair that is
  // not hexadecimal gives the value of its leading digits (0 when none).
  static platform::Text HexDecode(platform::TextView hex);
};

}  // namespace fendrake
