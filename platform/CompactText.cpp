#include "platform/CompactText.h"

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

// Branch-free, so the compiler tests many characters at a time.
bool FitsOneByte(TextView text) {
  char32_t all = 0;
  for (const char32_t c : text) all |= c;
  return all < 0x100;
}

}  // namespace

CompactText::CompactText(TextView text) : wide_(!FitsOneByte(text)) {
  if (wide_) {
    bytes_.resize(text.size() * sizeof(char32_t));
    std::memcpy(bytes_.data(), text.data(), bytes_.size());
  } else {
    bytes_.resize(text.size());
    std::transform(text.begin(), text.end(), bytes_.begin(), [](char32_t c) { return static_cast<char>(c); });
  }
}

Text CompactText::Widened() const {
  Text text;
  if (wide_) {
    text.resize(bytes_.size() / sizeof(char32_t));
    std::memcpy(text.data(), bytes_.data(), bytes_.size());
  } else {
    text.resize(bytes_.size());
    std::transform(bytes_.begin(), bytes_.end(), text.begin(),
                   [](char byte) { return static_cast<char32_t>(static_cast<unsigned char>(byte)); });
  }
  return text;
}

}  // namespace platform
