#pragma once
// The numbers of a compiled help file's container and of its full-text
// search index: fixed-width ones, least significant byte first, and
// variable-length ones, seven bits a byte, the most significant first,
// every byte but the last with its high bit set.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace fendrake {

// The width bytes at bytes[at], which the caller has checked are there.
inline std::uint64_t ReadLittleEndian(std::string_view bytes, std::size_t at, std::size_t width) {
  std::uint64_t value = 0;
  for (std::size_t i = width; i-- > 0;) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

inline void WriteLittleEndian(std::string& bytes, std::size_t at, std::uint64_t value, std::size_t width) {
  for (std::size_t i = 0; i < width; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFFu);
}

struct EncodedInteger {
  std::uint64_t Value = 0;
  std::size_t Length = 0;  // bytes read
};

// The integer at bytes[at], or nothing when it runs past the end or is
// longer than a 64-bit value takes.
inline std::optional<EncodedInteger> ReadEncodedInteger(std::string_view bytes, std::size_t at) {
  EncodedInteger read;
  for (std::size_t i = at; i < bytes.size() && i - at < 10; ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    read.Value = (read.Value << 7) | (byte & 0x7Fu);
    if ((byte & 0x80u) == 0) {
      read.Length = i - at + 1;
      return read;
    }
  }
  return std::nullopt;
}

inline std::string EncodeInteger(std::uint64_t value) {
  std::string out(1, static_cast<char>(value & 0x7Fu));
  for (value >>= 7; value != 0; value >>= 7) out.insert(out.begin(), static_cast<char>(0x80u | (value & 0x7Fu)));
  return out;
}

}  // namespace fendrake
