#include "platform/NameBytes.h"

#include "platform/TextDecoding.h"

namespace platform {
namespace {

constexpr char32_t kNameByteBase = 0xDC00;

}  // namespace

Text FromNameBytes(std::string_view bytes) {
  if (IsValidUtf8(bytes)) return FromUtf8(bytes);
  Text text;
  text.reserve(bytes.size());
  for (size_t at = 0; at < bytes.size();) {
    char32_t c = 0;
    const size_t length = DecodeUtf8Char(bytes, at, c);
    if (length == 0) {
      text += kNameByteBase + static_cast<unsigned char>(bytes[at]);
      ++at;
    } else {
      text += c;
      at += length;
    }
  }
  return text;
}

std::string ToNameBytes(TextView text) {
  std::string bytes;
  bytes.reserve(text.size());
  size_t run = 0;
  for (size_t k = 0; k < text.size(); ++k) {
    if (!IsNameByte(text[k])) continue;
    AppendUtf8(bytes, text.substr(run, k - run));
    bytes += static_cast<char>(text[k] - kNameByteBase);
    run = k + 1;
  }
  AppendUtf8(bytes, text.substr(run));
  return bytes;
}

}  // namespace platform
