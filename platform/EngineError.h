#pragma once
// The structured error that travels up the call chain (number, source,
// description). VB error numbers keep their values: 5 invalid call,
// 6 overflow, 53 file not found, 75 path/file access, 457 duplicate key ...
#include <cstdint>
#include <stdexcept>
#include <string>

#include "platform/Text.h"

namespace platform {

class EngineError : public std::runtime_error {
 public:
  EngineError(int32_t number, Text source, Text description)
      : std::runtime_error(ToUtf8(description)),
        number_(number),
        source_(std::move(source)),
        description_(std::move(description)) {}

  int32_t Number() const { return number_; }
  const Text& Source() const { return source_; }
  const Text& Description() const { return description_; }

 private:
  int32_t number_;
  Text source_;
  Text description_;
};

// Common VB error numbers.
inline constexpr int32_t kErrInvalidCall = 5;
inline constexpr int32_t kErrOverflow = 6;
inline constexpr int32_t kErrSubscript = 9;
inline constexpr int32_t kErrFileNotFound = 53;
inline constexpr int32_t kErrPathFileAccess = 75;
inline constexpr int32_t kErrPathNotFound = 76;
inline constexpr int32_t kErrDuplicateKey = 457;
inline constexpr int32_t kErrUserFacing = static_cast<int32_t>(0x80040005u);

}  // namespace platform
