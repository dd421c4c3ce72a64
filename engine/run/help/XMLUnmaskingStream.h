#pragma once
// The XML document's bytes on their way to the file, with the parsers'
// letter masks undone (UnmaskLettersUtf8) and the run-time marks dropped.
#include <ostream>
#include <string>
#include <string_view>

namespace fendrake {

class XMLUnmaskingStream {
 public:
  explicit XMLUnmaskingStream(std::ostream& out) : out_(out) {}

  // Pieces may be cut anywhere: a mask cut at the end of one waits for the
  // next.
  void Write(std::string_view piece);
  void Finish();

 private:
  std::ostream& out_;
  std::string pending_;  // the start of a mask: at most three bytes
};

}  // namespace fendrake
