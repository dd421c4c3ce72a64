#pragma once
// Whether a place found in a (masked) text is real SQL: not inside a string
// literal, an open parenthesis or a comment. The tests look at the text
// before or around the place; none of them tokenises the text.
#include <cstddef>

#include "platform/Text.h"

namespace fendrake {

using platform::TextView;

// The end of the text lies inside a string literal: an odd number of "'"
// or, failing that, of double quotes (a doubled quote keeps the parity).
bool IsInString(TextView textBefore);
// The text opens more parentheses than it closes.
bool IsInParenBlock(TextView textBefore);
// The end of the text lies in a line comment: a marker ("--", and in SQL
// Anywhere also "//") outside literals, names and block comments precedes
// it on its own (last) line.
bool IsInSingleLineComment(TextView textBefore);
// The place at position (from 1) is outside every comment. offset 1 counts
// the character at the position as after the place, 0 as before it. With
// checkLineComment a line comment that holds the place makes it a comment;
// block comments are examined in every case. report adds a log line when the
// place lies in a block comment.
bool IsValidSQL(TextView text, size_t position, int offset, bool checkLineComment, bool report);

// Quote and parenthesis counts of a growing prefix of one text, so that a
// scan over many places in order pays once for the whole text.
class PrefixState {
 public:
  explicit PrefixState(TextView text) : text_(text) {}
  // Counts the characters up to index end (exclusive); end never goes back.
  void AdvanceTo(size_t end);
  bool InString() const { return singleQuotes_ % 2 == 1 || doubleQuotes_ % 2 == 1; }
  // The quote that opened the string the prefix ends in ("'" first, as
  // InString tests it); 0 outside strings.
  char32_t OpenQuote() const { return singleQuotes_ % 2 == 1 ? U'\'' : doubleQuotes_ % 2 == 1 ? U'"' : 0; }
  bool InParenBlock() const { return opens_ > closes_; }

 private:
  TextView text_;
  size_t counted_ = 0;
  size_t singleQuotes_ = 0;
  size_t doubleQuotes_ = 0;
  size_t opens_ = 0;
  size_t closes_ = 0;
};

}  // namespace fendrake
