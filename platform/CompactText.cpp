/*
 * Stores text at one byte a character until a wider character arrives, then at four. The flag
 * wide_ says how bytes_ is to be read, so both must change together.
 */
#include "platform/CompactText.h"

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

// Branch-free, so the compiler tests many characters at a time.
bool FitsOneByte(TextView text) {
  // A bit above the low eight survives the OR if one character has it: 0x41 | 0x20AC is 0x20ED,
  // too wide. Empty text fits.
  char32_t all = 0;
  for (const char32_t c : text) all |= c;
  return all < 0x100;
}

}  // namespace

CompactText::CompactText(TextView text) { Append(text); }

void CompactText::Append(TextView more) {
  if (!wide_ && !FitsOneByte(more)) {
    // Widened reads by the old flag, so it must run before wide_ is set. The nested call then
    // takes the wide path: "ab" grows from 2 to 8 bytes, and a euro sign makes it 12.
    const Text held = Widened();
    wide_ = true;
    bytes_.clear();
    Append(held);
  }
  const size_t at = bytes_.size();
  if (wide_) {
    bytes_.resize(at + more.size() * sizeof(char32_t));
    std::memcpy(bytes_.data() + at, more.data(), more.size() * sizeof(char32_t));
  } else {
    bytes_.resize(at + more.size());
    std::transform(more.begin(), more.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(at),
                   [](char32_t c) { return static_cast<char>(c); });
  }
}

bool CompactText::EndsWith(TextView tail) const {
  const size_t count = size();
  if (tail.size() > count) return false;
  if (wide_) {
    return std::memcmp(bytes_.data() + (count - tail.size()) * sizeof(char32_t), tail.data(),
                       tail.size() * sizeof(char32_t)) == 0;
  }
  return std::equal(tail.begin(), tail.end(), bytes_.end() - static_cast<std::ptrdiff_t>(tail.size()),
                    [](char32_t c, char byte) { return c == static_cast<char32_t>(static_cast<unsigned char>(byte)); });
}

Text CompactText::Widened() const {
  Text text;
  if (wide_) {
    text.resize(bytes_.size() / sizeof(char32_t));
    std::memcpy(text.data(), bytes_.data(), bytes_.size());
  } else {
    text.resize(bytes_.size());
    // Without the unsigned step, byte 0xE9 could widen as a negative char to 0xFFFFFFE9.
    std::transform(bytes_.begin(), bytes_.end(), text.begin(),
                   [](char byte) { return static_cast<char32_t>(static_cast<unsigned char>(byte)); });
  }
  return text;
}

}  // namespace platform
