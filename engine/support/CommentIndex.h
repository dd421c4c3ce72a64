#pragma once
// The comments of one text, found in one forward pass that reads string
// literals, quoted and bracketed names, line comments and block comments as
// the server does: a marker inside any of them is just part of it. Questions
// about places of the text ("is this in a comment?") are then answered from
// the index, so a scan that asks about every marker of a long batch reads
// the batch once instead of once per marker.
//
// Block comments nest in the SQL Server dialects (a "/*" inside a comment
// needs its own "*/"); in Firebird and SQL Anywhere a comment ends at the
// first "*/". A nested comment that the text never closes ends at the last
// "*/" inside it, so that one stray "/*" in a comment does not swallow the
// rest of the text. A quote or "[" whose closer never follows is an ordinary
// character, so that one stray quote does not hide every comment after it.
#include <cstddef>
#include <vector>

#include "platform/Text.h"

namespace fendrake {

struct SqlComment {
  size_t Begin = 0;    // first character of the marker
  size_t End = 0;      // one past the comment; a line comment ends before its line feed
  bool Line = false;   // "--" (in SQL Anywhere also "//") to the end of the line
  bool Closed = true;  // false for a block comment without its "*/"; it runs to the end of the text
};

class CommentIndex {
 public:
  explicit CommentIndex(platform::TextView text);

  // In text order, none inside another.
  const std::vector<SqlComment>& Comments() const { return comments_; }
  // The comment that holds the character at index, or nullptr.
  const SqlComment* At(size_t index) const;
  bool InLineComment(size_t index) const;
  // The end of the text lies in a line comment: its last line holds a
  // marker outside literals, names and block comments.
  bool EndsInLineComment() const;

 private:
  std::vector<SqlComment> comments_;
  size_t size_ = 0;
};

}  // namespace fendrake
