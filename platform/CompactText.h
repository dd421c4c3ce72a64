#pragma once
// A text kept in as few bytes as give it back unchanged: one byte a
// character when every character is below U+0100 (nearly every script),
// else the four-byte characters as they are. For text that waits to be read
// once or twice, such as the pieces of a source file between its split and
// their analysis, or an object's source until its pages are written: a file
// of megabytes then waits in a quarter of its decoded room.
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
  // Adds more at the end; a character that does not fit a byte turns the
  // whole text to four bytes a character, once.
  void Append(TextView more);
  bool EndsWith(TextView tail) const;
  bool empty() const { return bytes_.empty(); }
  // In characters.
  size_t size() const { return wide_ ? bytes_.size() / sizeof(char32_t) : bytes_.size(); }
  void clear() {
    std::string().swap(bytes_);
    wide_ = false;
  }
  // The bytes the text takes while held.
  size_t HeldBytes() const { return bytes_.size(); }

 private:
  // One byte a character, or (wide_) the characters' four bytes each.
  std::string bytes_;
  bool wide_ = false;
};

}  // namespace platform
