#pragma once
// A text kept in as few bytes as give it back unchanged: one byte a
// character when every character is below U+0100 (nearly every script),
// else the four-byte characters as they are. For text that waits to be read
// once, such as the pieces of a source file between its split and their
// analysis: a file of megabytes then waits in a quarter of its decoded room.
#include <cstddef>
#include <string>

#include "platform/Text.h"

namespace platform {

class CompactText {
 public:
  CompactText() = default;
  explicit CompactText(TextView text);

  // The text as it was given.
  Text Widened() const;
  bool empty() const { return bytes_.empty(); }
  // The bytes the text takes while held.
  size_t HeldBytes() const { return bytes_.size(); }

 private:
  // One byte a character, or (wide_) the characters' four bytes each.
  std::string bytes_;
  bool wide_ = false;
};

}  // namespace platform
