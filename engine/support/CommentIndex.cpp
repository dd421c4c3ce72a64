#include "engine/support/CommentIndex.h"

#include <algorithm>

#include "engine/support/EngineDialect.h"

namespace fendrake {
namespace {

using platform::TextView;

constexpr size_t kNone = TextView::npos;

class CommentScanner {
 public:
  CommentScanner(TextView text, std::vector<SqlComment>& comments)
      : text_(text),
        comments_(comments),
        slashComments_(EngineDialect() == kDialectSqlAnywhere),
        nested_(EngineDialect() == kDialectSqlServer2000 || EngineDialect() == kDialectSqlServer2005) {}

  void Run() {
    size_t i = 0;
    while (i < text_.size()) i = Next(i);
  }

 private:
  // Reads what starts at i; returns where reading goes on.
  size_t Next(size_t i) {
    const char32_t c = text_[i];
    const char32_t next = i + 1 < text_.size() ? text_[i + 1] : U'\0';
    if ((c == U'-' && next == U'-') || (slashComments_ && c == U'/' && next == U'/')) return LineComment(i);
    if (c == U'/' && next == U'*') return BlockComment(i);
    if (c == U'\'') return Quoted(i, U'\'', noQuote_);
    if (c == U'"') return Quoted(i, U'"', noDoubleQuote_);
    if (c == U'[') return Quoted(i, U']', noBracket_);
    return i + 1;
  }

  size_t LineComment(size_t i) {
    const size_t end = std::min(text_.find(U'\n', i + 2), text_.size());
    comments_.push_back({i, end, true, true});
    return end;
  }

  size_t BlockComment(size_t i) {
    size_t depth = 1;
    size_t lastClose = kNone;
    size_t j = i + 2;
    while (j + 1 < text_.size()) {
      if (text_[j] == U'*' && text_[j + 1] == U'/') {
        lastClose = j;
        if (--depth == 0) return Block(i, j + 2);
        j += 2;
      } else if (nested_ && text_[j] == U'/' && text_[j + 1] == U'*') {
        ++depth;
        j += 2;
      } else {
        ++j;
      }
    }
    if (lastClose != kNone) return Block(i, lastClose + 2);
    comments_.push_back({i, text_.size(), false, false});
    return text_.size();
  }

  size_t Block(size_t begin, size_t end) {
    comments_.push_back({begin, end, false, true});
    return end;
  }

  // A literal or name runs to its closer; a doubled "]" stays inside the
  // name (doubled quotes close one literal and open the next, which reads
  // the same). Once a closer is missing, no later opener of the kind finds
  // one either, so the search is not repeated.
  size_t Quoted(size_t i, char32_t closer, bool& missing) {
    size_t from = i + 1;
    while (!missing) {
      const size_t close = text_.find(closer, from);
      if (close == kNone) break;
      if (closer != U']' || close + 1 >= text_.size() || text_[close + 1] != U']') return close + 1;
      from = close + 2;
    }
    missing = true;
    return i + 1;
  }

  TextView text_;
  std::vector<SqlComment>& comments_;
  bool slashComments_;
  bool nested_;
  bool noQuote_ = false;
  bool noDoubleQuote_ = false;
  bool noBracket_ = false;
};

}  // namespace

CommentIndex::CommentIndex(TextView text) : size_(text.size()) { CommentScanner(text, comments_).Run(); }

const SqlComment* CommentIndex::At(size_t index) const {
  auto after = std::upper_bound(comments_.begin(), comments_.end(), index,
                                [](size_t i, const SqlComment& c) { return i < c.Begin; });
  if (after == comments_.begin()) return nullptr;
  const SqlComment& candidate = *(after - 1);
  return index < candidate.End ? &candidate : nullptr;
}

bool CommentIndex::InLineComment(size_t index) const {
  const SqlComment* comment = At(index);
  return comment && comment->Line;
}

bool CommentIndex::EndsInLineComment() const {
  return !comments_.empty() && comments_.back().Line && comments_.back().End == size_;
}

}  // namespace fendrake
