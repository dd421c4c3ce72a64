#include "platform/XmlChars.h"

#include <libxml/xmlmemory.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/AsciiNarrowing.h"

namespace platform {
namespace {

constexpr size_t kBlock = 256;

// Not 0 when XML cannot carry c; without a branch, so that a loop over a
// block of a constant length runs on vectors.
uint32_t DisallowedBits(char32_t c) {
  return static_cast<uint32_t>((c < 0x20) & (c != U'\t') & (c != U'\n') & (c != U'\r')) |
         static_cast<uint32_t>(c - 0xD800u < 0x800u) | static_cast<uint32_t>((c | 1u) == 0xFFFFu) |
         static_cast<uint32_t>(c > 0x10FFFFu);
}

// Whether any character of the block is one XML cannot carry: asked of
// every character the XML document holds, and most blocks are plain text.
bool HoldsDisallowed(TextView block) {
  uint32_t bad = 0;
  if (block.size() == kBlock) {
    for (size_t k = 0; k < kBlock; ++k) bad |= DisallowedBits(block[k]);
  } else {
    for (const char32_t c : block) bad |= DisallowedBits(c);
  }
  return bad != 0;
}

// Not 0 when the ASCII byte b is a control character XML cannot carry.
uint8_t ControlBits(uint8_t b) {
  return static_cast<uint8_t>((b < 0x20) & (b != '\t') & (b != '\n') & (b != '\r'));
}

// Whether the ASCII bytes hold a control character XML cannot carry.
bool HoldsControl(std::string_view bytes) {
  uint8_t bad = 0;
  if (bytes.size() == kBlock) {
    for (size_t k = 0; k < kBlock; ++k) bad |= ControlBits(static_cast<uint8_t>(bytes[k]));
  } else {
    for (const char b : bytes) bad |= ControlBits(static_cast<uint8_t>(b));
  }
  return bad != 0;
}

// Not 0 when the byte is not carried as it is: beyond ASCII or a control
// character XML cannot carry.
uint8_t NotPlainBits(uint8_t b) { return static_cast<uint8_t>((b >= 0x80) | ControlBits(b)); }

}  // namespace

bool AllowedInXml(char32_t c) { return DisallowedBits(c) == 0; }

std::string ToXmlUtf8(TextView text) {
  std::string out;
  out.reserve(text.size());
  char narrow[kBlock];
  char32_t clean[kBlock];
  for (size_t from = 0; from < text.size(); from += kBlock) {
    const TextView block = text.substr(from, kBlock);
    // Most blocks are plain ASCII: they are checked as bytes, sixteen to a
    // vector, and appended as they were narrowed.
    if (NarrowedAscii(block, narrow) && !HoldsControl(std::string_view(narrow, block.size()))) {
      out.append(narrow, block.size());
      continue;
    }
    if (!HoldsDisallowed(block)) {
      AppendUtf8(out, block);
      continue;
    }
    for (size_t k = 0; k < block.size(); ++k) clean[k] = AllowedInXml(block[k]) ? block[k] : 0xFFFD;
    AppendUtf8(out, TextView(clean, block.size()));
  }
  return out;
}

size_t PlainXmlBytes(std::string_view bytes, char stop) {
  size_t k = 0;
#if defined(__SSE2__)
  // Sixteen bytes at a time: a signed compare takes the bytes beyond ASCII
  // for less than a space too.
  const __m128i space = _mm_set1_epi8(0x20);
  const __m128i tab = _mm_set1_epi8('\t');
  const __m128i lineFeed = _mm_set1_epi8('\n');
  const __m128i carriageReturn = _mm_set1_epi8('\r');
  const __m128i stopByte = _mm_set1_epi8(stop);
  for (; k + 16 <= bytes.size(); k += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + k));
    const __m128i blank = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, tab), _mm_cmpeq_epi8(v, lineFeed)),
                                       _mm_cmpeq_epi8(v, carriageReturn));
    const __m128i notPlain =
        _mm_or_si128(_mm_andnot_si128(blank, _mm_cmplt_epi8(v, space)), _mm_cmpeq_epi8(v, stopByte));
    const int mask = _mm_movemask_epi8(notPlain);
    if (mask != 0) return k + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
  }
#endif
  while (k < bytes.size() && bytes[k] != stop && NotPlainBits(static_cast<uint8_t>(bytes[k])) == 0) ++k;
  return k;
}

Text FromXmlUtf8(const unsigned char* bytes) {
  if (!bytes) return {};
  return FromUtf8(reinterpret_cast<const char*>(bytes));
}

Text TakeXmlUtf8(unsigned char* bytes) {
  Text text = FromXmlUtf8(bytes);
  xmlFree(bytes);
  return text;
}

}  // namespace platform
