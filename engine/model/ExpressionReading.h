#pragma once
// Reading a statement's arguments one expression at a time, as the role and
// raised-error scanners do: the expression at the head of the rest, after
// which the rest is what follows it, trimmed.
#include <cstddef>

#include "platform/Text.h"

namespace fendrake {

// The expression scanner ends an expression at a blank but not at a line
// break, and these statements run over several lines: it reads a copy of
// the text in which line breaks and tabs are blanks. The copy is made once
// for a whole text, so that taking an expression costs the expression's
// length and not the rest's (a batch of many GRANT or RAISERROR statements
// stays linear).
platform::Text SpacedForExpressions(platform::TextView text);

// What follows a place in a text, with the same stretch of its spaced copy.
class ExpressionRest {
 public:
  // text[from...] trimmed of blanks at both ends; spaced is
  // SpacedForExpressions(text), and both outlive the rest.
  ExpressionRest(platform::TextView text, platform::TextView spaced, size_t from = 0);

  platform::TextView View() const { return text_; }
  platform::TextView Spaced() const { return spaced_; }
  bool empty() const { return text_.empty(); }
  bool StartsWith(char32_t c) const { return !text_.empty() && text_.front() == c; }
  // Drops count characters (no trimming).
  void Drop(size_t count);
  // Drops blanks, or blanks, tabs and line breaks, at the head.
  void TrimBlanks();
  void TrimSpaceAndLineBreaks();
  // Drops one leading ",", then the blanks after it.
  void DropLeadingComma();

 private:
  platform::TextView text_;
  platform::TextView spaced_;
};

// An empty rest gives an empty expression (and no log line).
platform::Text TakeExpression(ExpressionRest& rest, platform::TextView objectName);

// A name as the scanners clean it: quoting removed, a leading "@" kept and
// a trailing ";" dropped.
platform::Text CleanedName(platform::Text name);

}  // namespace fendrake
