#pragma once
// The character-data sections of a text that holds markup, written from
// its UTF-8 as SetElementText and the document would write the decoded
// text: masks undone, split where the text holds "]]>", characters XML
// cannot carry (and each byte of a sequence that is not UTF-8) as U+FFFD.
// The bytes go through once and never take the four-byte form: the XML
// document repeats each long procedure's source HTML for every one of its
// local objects.
#include <string>
#include <string_view>

#include "platform/XmlSplice.h"

namespace fendrake {

class CDataWriter {
 public:
  explicit CDataWriter(const platform::XmlSink& sink);
  // The sink is held by reference: a sink made for the call would be gone
  // before the first write.
  explicit CDataWriter(platform::XmlSink&& sink) = delete;

  // The text's next bytes, cut only between two characters: a mask pair
  // or a "]]>" may lie across two pieces.
  void Add(std::string_view utf8);
  // Writes what is held and ends the last section; at least one section
  // is written, empty for an empty text.
  void Finish();

 private:
  void Plain(std::string_view run);
  void Bracket();
  void Character(char32_t c, std::string_view bytes);
  void Put(std::string_view bytes);
  void EndDashes();
  void Flush();

  const platform::XmlSink& sink_;
  std::string out_;
  bool dash_ = false;   // a dash mask waits to learn whether it is one of a pair
  int brackets_ = 0;    // "]" ending what was put, counted to two
};

}  // namespace fendrake
