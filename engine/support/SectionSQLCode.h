#pragma once
// Turns marked source (ColorCodeSource's output, or any code fragment) into
// HTML: escaped, the generated font tags opened up, runs of blanks kept,
// line breaks shown, optionally inside the source table.
#include <memory>
#include <string>

#include "platform/Text.h"

namespace fendrake {

// Kept: every blank that follows a line-break tag in the HTML is written
// "&nbsp;" (also the blank a next line break begins with), because a
// browser drops the blank that begins a line; runs of two or more are kept
// by non-breaking spaces anyway, so indentation shows as written.
enum class LeadingBlanks { AsWritten, Kept };

void SectionSQLCode(platform::Text& text, bool wrapper, LeadingBlanks leading = LeadingBlanks::AsWritten);

// The same HTML for text given a piece at a time, made straight as UTF-8:
// a large source's HTML is never held as wide characters. Finish gives
// what SectionSQLCode makes of all the pieces joined, encoded.
class SQLCodeHtml {
 public:
  SQLCodeHtml(bool wrapper, LeadingBlanks leading);
  ~SQLCodeHtml();
  void Add(platform::TextView piece);
  // Writes the blanks held back for what follows them and returns how many
  // bytes of HTML are written so far: the place of the next piece's HTML
  // when that piece begins with neither a blank nor a line break.
  size_t Settle();
  std::string Finish();

 private:
  struct Walk;
  bool wrapper_;
  std::unique_ptr<Walk> walk_;
};

}  // namespace fendrake
