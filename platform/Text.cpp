#include "platform/Text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/AsciiNarrowing.h"
#include "platform/TextDecoding.h"

namespace platform {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Windows-1252 bytes 0x80..0x9F; the five unassigned bytes map to the C1
// control with the same value so that every byte round-trips.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Writes c as UTF-8 at `to` (room for 4 bytes); returns where it ends.
char* EncodeUtf8(char32_t c, char* to) {
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacement;
  if (c < 0x80) {
    *to++ = static_cast<char>(c);
  } else if (c < 0x800) {
    *to++ = static_cast<char>(0xC0 | (c >> 6));
    *to++ = static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    *to++ = static_cast<char>(0xE0 | (c >> 12));
    *to++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *to++ = static_cast<char>(0x80 | (c & 0x3F));
  } else {
    *to++ = static_cast<char>(0xF0 | (c >> 18));
    *to++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    *to++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *to++ = static_cast<char>(0x80 | (c & 0x3F));
  }
  return to;
}

void AppendUtf8(std::string& out, char32_t c) {
  char bytes[4];
  out.append(bytes, static_cast<size_t>(EncodeUtf8(c, bytes) - bytes));
}

}  // namespace

size_t DecodeUtf8Char(std::string_view bytes, size_t i, char32_t& out) {
  const auto b0 = static_cast<unsigned char>(bytes[i]);
  if (b0 < 0x80) {
    out = b0;
    return 1;
  }
  size_t len;
  char32_t c;
  char32_t min;
  if ((b0 & 0xE0) == 0xC0) {
    len = 2; c = b0 & 0x1F; min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3; c = b0 & 0x0F; min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4; c = b0 & 0x07; min = 0x10000;
  } else {
    return 0;
  }
  if (i + len > bytes.size()) return 0;
  for (size_t k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(bytes[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    c = (c << 6) | (b & 0x3F);
  }
  if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  out = c;
  return len;
}

namespace {

// Whether the n bytes are all ASCII; if so, they are written to to as
// characters. Sixteen at a time where the processor has SSE2.
bool WidenedAscii(const char* from, size_t n, char32_t* to) {
  size_t k = 0;
  unsigned char any = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  __m128i all = zero;
  for (; k + 16 <= n; k += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + k));
    all = _mm_or_si128(all, v);
    const __m128i low = _mm_unpacklo_epi8(v, zero);
    const __m128i high = _mm_unpackhi_epi8(v, zero);
    auto* p = reinterpret_cast<__m128i*>(to + k);
    _mm_storeu_si128(p, _mm_unpacklo_epi16(low, zero));
    _mm_storeu_si128(p + 1, _mm_unpackhi_epi16(low, zero));
    _mm_storeu_si128(p + 2, _mm_unpacklo_epi16(high, zero));
    _mm_storeu_si128(p + 3, _mm_unpackhi_epi16(high, zero));
  }
  if (_mm_movemask_epi8(all) != 0) return false;
#endif
  for (; k < n; ++k) {
    any |= static_cast<unsigned char>(from[k]);
    to[k] = static_cast<unsigned char>(from[k]);
  }
  return any < 0x80;
}

}  // namespace

// Sixteen characters at a time where the processor has SSE2 (the compiler
// does not turn these loops into vector code by itself at the build's level).
bool NarrowedAscii(TextView text, char* to) {
  const char32_t* const from = text.data();
  const size_t n = text.size();
  size_t k = 0;
  char32_t any = 0;
#if defined(__SSE2__)
  __m128i all = _mm_setzero_si128();
  for (; k + 16 <= n; k += 16) {
    const auto* p = reinterpret_cast<const __m128i*>(from + k);
    const __m128i a = _mm_loadu_si128(p);
    const __m128i b = _mm_loadu_si128(p + 1);
    const __m128i c = _mm_loadu_si128(p + 2);
    const __m128i d = _mm_loadu_si128(p + 3);
    all = _mm_or_si128(all, _mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d)));
    // Saturating packs: exact for ASCII, and anything else is refused below.
    const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(a, b), _mm_packs_epi32(c, d));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + k), bytes);
  }
  const __m128i high = _mm_and_si128(all, _mm_set1_epi32(~0x7F));
  if (_mm_movemask_epi8(_mm_cmpeq_epi8(high, _mm_setzero_si128())) != 0xFFFF) return false;
#endif
  for (; k < n; ++k) {
    any |= from[k];
    to[k] = static_cast<char>(from[k]);
  }
  return any < 0x80;
}

void AppendUtf8(std::string& out, TextView text) {
  // Source and HTML are mostly ASCII: a block that is all ASCII is narrowed
  // on the stack and appended whole; a block that is not goes a character
  // at a time.
  constexpr size_t kBlock = 256;
  char block[kBlock];
  const char32_t* at = text.data();
  const char32_t* const end = at + text.size();
  while (at < end) {
    const size_t n = std::min(kBlock, static_cast<size_t>(end - at));
    if (NarrowedAscii(TextView(at, n), block)) {
      out.append(block, n);
    } else {
      for (size_t k = 0; k < n; ++k) AppendUtf8(out, at[k]);
    }
    at += n;
  }
}

char* WriteUtf8(TextView text, char* to) {
  const char32_t* at = text.data();
  const char32_t* const end = at + text.size();
  // A short piece (most pieces of HTML are) goes a character at a time;
  // a longer one a block of ASCII at a time, as AppendUtf8 does.
  constexpr size_t kShort = 16;
  if (text.size() < kShort) {
    for (; at < end; ++at) {
      if (*at < 0x80) {
        *to++ = static_cast<char>(*at);
      } else {
        to = EncodeUtf8(*at, to);
      }
    }
    return to;
  }
  constexpr size_t kBlock = 256;
  while (at < end) {
    const size_t n = std::min(kBlock, static_cast<size_t>(end - at));
    if (NarrowedAscii(TextView(at, n), to)) {
      to += n;
    } else {
      for (size_t k = 0; k < n; ++k) to = EncodeUtf8(at[k], to);
    }
    at += n;
  }
  return to;
}

std::string ToUtf8(TextView text) {
  std::string out;
  out.reserve(text.size());
  AppendUtf8(out, text);
  return out;
}

// Most of any source is ASCII: a block of ASCII bytes is widened on the
// stack and appended whole; a block that is not is decoded a character at a
// time.
void AppendFromUtf8(Text& out, std::string_view bytes) {
  constexpr size_t kBlock = 256;
  char32_t wide[kBlock];
  for (size_t i = 0; i < bytes.size();) {
    const size_t n = std::min(kBlock, bytes.size() - i);
    if (WidenedAscii(bytes.data() + i, n, wide)) {
      out.append(wide, n);
      i += n;
      continue;
    }
    // A sequence may run past the block's end; the next block starts after it.
    for (const size_t stop = i + n; i < stop;) {
      char32_t c;
      const size_t len = DecodeUtf8Char(bytes, i, c);
      out += len == 0 ? kReplacement : c;
      i += len == 0 ? 1 : len;
    }
  }
}

Text FromUtf8(std::string_view bytes) {
  Text out;
  out.reserve(bytes.size());
  AppendFromUtf8(out, bytes);
  return out;
}

bool IsValidUtf8(std::string_view bytes) {
  for (size_t i = 0; i < bytes.size();) {
    char32_t c;
    const size_t len = DecodeUtf8Char(bytes, i, c);
    if (len == 0) return false;
    i += len;
  }
  return true;
}

char32_t Windows1252Char(unsigned char b) {
  return (b >= 0x80 && b < 0xA0) ? kHigh[b - 0x80] : static_cast<char32_t>(b);
}

void AppendFromWindows1252(Text& out, std::string_view bytes) {
  const size_t start = out.size();
  out.resize(start + bytes.size());
  char32_t* to = out.data() + start;
  for (char ch : bytes) *to++ = Windows1252Char(static_cast<unsigned char>(ch));
}

Text FromWindows1252(std::string_view bytes) {
  Text out;
  AppendFromWindows1252(out, bytes);
  return out;
}

int Windows1252Byte(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
  for (size_t k = 0; k < kHigh.size(); ++k) {
    if (kHigh[k] == c) return static_cast<int>(0x80 + k);
  }
  return -1;
}

bool ToWindows1252(TextView text, std::string& out) {
  out.clear();
  out.reserve(text.size());
  for (char32_t c : text) {
    const int b = Windows1252Byte(c);
    if (b < 0) return false;
    out += static_cast<char>(b);
  }
  return true;
}

void AppendFromUtf16(Text& out, std::string_view bytes, bool bigEndian) {
  auto unit = [&](size_t i) -> char32_t {
    const auto a = static_cast<unsigned char>(bytes[i]);
    const auto b = static_cast<unsigned char>(bytes[i + 1]);
    return bigEndian ? static_cast<char32_t>((a << 8) | b) : static_cast<char32_t>((b << 8) | a);
  };
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    char32_t u = unit(i);
    if (u >= 0xD800 && u <= 0xDBFF && i + 3 < bytes.size()) {
      const char32_t lo = unit(i + 2);
      if (lo >= 0xDC00 && lo <= 0xDFFF) {
        out += 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00);
        i += 2;
        continue;
      }
    }
    out += (u >= 0xD800 && u <= 0xDFFF) ? kReplacement : u;
  }
  if (bytes.size() % 2 != 0) out += kReplacement;
}

Text FromUtf16(std::string_view bytes, bool bigEndian) {
  Text out;
  out.reserve(bytes.size() / 2);
  AppendFromUtf16(out, bytes, bigEndian);
  return out;
}

Text LowerAscii(TextView text) {
  Text out(text);
  for (auto& c : out) c = AsciiLower(c);
  return out;
}

Text UpperAscii(TextView text) {
  Text out(text);
  for (auto& c : out) c = AsciiUpper(c);
  return out;
}

bool EqualsNoCase(TextView a, TextView b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i] && AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

int CompareNoCase(TextView a, TextView b) {
  const size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    const char32_t x = AsciiLower(a[i]);
    const char32_t y = AsciiLower(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

bool EqualsNoCaseUtf8(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i] && AsciiLowerByte(a[i]) != AsciiLowerByte(b[i])) return false;
  }
  return true;
}

int CompareNoCaseUtf8(std::string_view a, std::string_view b) {
  const size_t n = a.size() < b.size() ? a.size() : b.size();
  size_t i = 0;
  // Bytes that are the same are the same in any case: the long shared start
  // of generated names ("Generic Batch #1", "Generic Batch #2", ...) that a
  // sort of a large contents list compares again and again is passed eight
  // bytes at a time.
  for (; i + 8 <= n; i += 8) {
    uint64_t x;
    uint64_t y;
    std::memcpy(&x, a.data() + i, 8);
    std::memcpy(&y, b.data() + i, 8);
    if (x != y) break;
  }
  for (; i < n; ++i) {
    // As unsigned bytes: a longer character's lead byte is above every
    // ASCII byte, as the character is above every ASCII character.
    const auto x = static_cast<unsigned char>(AsciiLowerByte(a[i]));
    const auto y = static_cast<unsigned char>(AsciiLowerByte(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

Text TrimLeftBlanks(TextView text) {
  size_t b = 0;
  while (b < text.size() && text[b] == U' ') ++b;
  return Text(text.substr(b));
}

Text TrimRightBlanks(TextView text) {
  size_t e = text.size();
  while (e > 0 && text[e - 1] == U' ') --e;
  return Text(text.substr(0, e));
}

Text TrimBlanks(TextView text) {
  size_t b = 0;
  size_t e = text.size();
  while (b < e && text[b] == U' ') ++b;
  while (e > b && text[e - 1] == U' ') --e;
  return Text(text.substr(b, e - b));
}

void AppendTrimmed(Text& text, TextView addition) {
  text += U' ';
  text += addition;
  while (!text.empty() && text.back() == U' ') text.pop_back();
  // Leading blanks remain only while the text was blank before, so the
  // erase never moves a long text.
  text.erase(0, std::min(text.find_first_not_of(U' '), text.size()));
}

void AppendSeparated(Text& text, TextView separator, TextView addition) {
  if (!text.empty()) text += separator;
  text += addition;
}

Text ToText(long long value) {
  const std::string s = std::to_string(value);
  return Text(s.begin(), s.end());
}

Text ReplaceAll(TextView text, TextView what, TextView with) {
  if (what.empty()) return Text(text);
  Text out;
  size_t size = text.size();
  // A longer replacement is counted first, so that a long text is not
  // moved again each time the result outgrows its room.
  if (with.size() > what.size()) {
    for (size_t hit = text.find(what); hit != TextView::npos; hit = text.find(what, hit + what.size())) {
      size += with.size() - what.size();
    }
  }
  out.reserve(size);
  size_t pos = 0;
  for (;;) {
    const size_t hit = text.find(what, pos);
    if (hit == TextView::npos) break;
    out.append(text.substr(pos, hit - pos));
    out.append(with);
    pos = hit + what.size();
  }
  out.append(text.substr(pos));
  return out;
}

std::vector<Text> Split(TextView text, TextView delimiter) {
  std::vector<Text> parts;
  if (delimiter.empty()) {
    parts.emplace_back(text);
    return parts;
  }
  size_t pos = 0;
  for (;;) {
    const size_t hit = text.find(delimiter, pos);
    if (hit == TextView::npos) break;
    parts.emplace_back(text.substr(pos, hit - pos));
    pos = hit + delimiter.size();
  }
  parts.emplace_back(text.substr(pos));
  return parts;
}

}  // namespace platform
