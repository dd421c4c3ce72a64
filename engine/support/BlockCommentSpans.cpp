#include "BlockCommentSpans.h"

#include "engine/support/modHost.h"

namespace fendrake {

std::vector<CommentSpan> FindBlockCommentSpans(platform::TextView text) {
  std::vector<CommentSpan> spans;
  size_t open = text.find(U"/*");
  while (open != platform::TextView::npos) {
    StopPointOfShortTurn();
    const size_t close = text.find(U"*/", open + 2);
    if (close == platform::TextView::npos) {
      spans.push_back({open, text.size(), false});
      break;
    }
    spans.push_back({open, close + 2, true});
    open = text.find(U"/*", close + 2);
  }
  return spans;
}

const CommentSpan* CommentSpanCursor::SpanAt(size_t offset) {
  while (next_ < spans_.size() && spans_[next_].End <= offset) ++next_;
  if (next_ < spans_.size() && spans_[next_].Begin <= offset) return &spans_[next_];
  return nullptr;
}

}  // namespace fendrake
