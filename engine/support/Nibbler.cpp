#include "engine/support/Nibbler.h"

namespace fendrake {
namespace {

using platform::Text;
using platform::TextView;

constexpr char32_t kDigits[] = U"0123456789ABCDEF";
constexpr size_t kLongDigits = 6;
constexpr char32_t kLargestCodePoint = 0x10FFFF;
constexpr char32_t kReplacement = 0xFFFD;

void AppendHex(Text& out, unsigned value, size_t digits) {
  for (size_t k = digits; k-- > 0;) out += kDigits[(value >> (4 * k)) & 0xF];
}

int DigitValue(char32_t c) {
  if (c >= U'0' && c <= U'9') return static_cast<int>(c - U'0');
  if (c >= U'A' && c <= U'F') return static_cast<int>(c - U'A' + 10);
  if (c >= U'a' && c <= U'f') return static_cast<int>(c - U'a' + 10);
  return -1;
}

// Value of the leading hexadecimal digits of a group; 0 when it has none.
unsigned LeadingValue(TextView group) {
  unsigned value = 0;
  for (char32_t c : group) {
    const int d = DigitValue(c);
    if (d < 0) break;
    value = (value << 4) | static_cast<unsigned>(d);
  }
  return value;
}

bool IsLongFormMark(TextView hex, size_t pos) {
  return hex.substr(pos, 2) == U"00" && pos + 2 + kLongDigits <= hex.size();
}

char32_t ValidCodePoint(unsigned value) {
  const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
  return (value > kLargestCodePoint || surrogate) ? kReplacement : static_cast<char32_t>(value);
}

}  // namespace

Text Nibbler::HexEncode(TextView text) {
  Text out;
  out.reserve(text.size() * 2);
  for (char32_t c : text) {
    const int byte = platform::Windows1252Byte(c);
    if (byte >= 0) {
      AppendHex(out, static_cast<unsigned>(byte), 2);
    } else {
      AppendHex(out, 0, 2);
      AppendHex(out, ValidCodePoint(c), kLongDigits);
    }
  }
  return out;
}

Text Nibbler::HexDecode(TextView hex) {
  Text out;
  out.reserve(hex.size() / 2 + 1);
  for (size_t pos = 0; pos < hex.size();) {
    if (IsLongFormMark(hex, pos)) {
      out += ValidCodePoint(LeadingValue(hex.substr(pos + 2, kLongDigits)));
      pos += 2 + kLongDigits;
      continue;
    }
    const unsigned byte = LeadingValue(hex.substr(pos, 2));
    out += platform::Windows1252Char(static_cast<unsigned char>(byte));
    pos += 2;
  }
  return out;
}

}  // namespace fendrake
