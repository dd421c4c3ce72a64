#pragma once
// The "/* ... */" stretches of a text, paired once in text order: each
// "/*" closes at the next "*/" after it (no nesting), and an unclosed "/*"
// runs to the end of the text. Markers inside literals are expected to be
// masked already, so this is a plain text walk.
#include <cstddef>
#include <vector>

#include "platform/Text.h"

namespace fendrake {

struct CommentSpan {
  size_t Begin = 0;  // 0-based offset of the "/"
  size_t End = 0;    // one past the closing "/" (the text's length when unclosed)
  bool Closed = false;
};

std::vector<CommentSpan> FindBlockCommentSpans(platform::TextView text);

// Answers "does offset lie inside a span?" for offsets asked in rising order,
// in time linear in the number of spans over all questions.
class CommentSpanCursor {
 public:
  explicit CommentSpanCursor(const std::vector<CommentSpan>& spans) : spans_(spans) {}
  // The span that holds the offset, or nullptr.
  const CommentSpan* SpanAt(size_t offset);

 private:
  const std::vector<CommentSpan>& spans_;
  size_t next_ = 0;
};

}  // namespace fendrake
