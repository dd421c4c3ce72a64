#include "engine/support/PositionTests.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/support/CommentIndex.h"
#include "engine/support/ScanGuard.h"
#include "engine/support/ScanText.h"
#include "engine/support/modHost.h"

namespace fendrake {
namespace {

using platform::T;

constexpr size_t kNone = TextView::npos;

struct CommentMarker {
  size_t index;
  bool opens;
};

// Every "/*" and "*/" that counts: not inside a string literal and, for
// "/*", not inside a line comment.
std::vector<CommentMarker> ValidCommentMarkers(TextView text, const CommentIndex& comments) {
  std::vector<CommentMarker> markers;
  PrefixState prefix(text);
  for (size_t i = text.find_first_of(U"/*"); i != kNone && i + 1 < text.size(); i = text.find_first_of(U"/*", i + 1)) {
    const bool opens = text[i] == U'/' && text[i + 1] == U'*';
    const bool closes = text[i] == U'*' && text[i + 1] == U'/';
    if (!opens && !closes) continue;
    prefix.AdvanceTo(i);
    if (prefix.InString() || (opens && comments.InLineComment(i))) continue;
    markers.push_back({i, opens});
  }
  return markers;
}

// A marker of the given kind lying wholly within [from, to).
std::optional<size_t> FirstIn(const std::vector<CommentMarker>& markers, bool opens, size_t from, size_t to) {
  for (const CommentMarker& m : markers) {
    if (m.opens == opens && m.index >= from && m.index + 2 <= to) return m.index;
  }
  return std::nullopt;
}

std::optional<size_t> LastIn(const std::vector<CommentMarker>& markers, bool opens, size_t from, size_t to) {
  for (auto m = markers.rbegin(); m != markers.rend(); ++m) {
    if (m->opens == opens && m->index >= from && m->index + 2 <= to) return m->index;
  }
  return std::nullopt;
}

// The character at index (or, past the text, its end) lies in a line
// comment; a marker at the place counts.
bool InLineComment(const CommentIndex& comments, size_t size, size_t index) {
  return index < size ? comments.InLineComment(index) : comments.EndsInLineComment();
}

Text TrueFalse(bool value) { return T(value ? "True" : "False"); }

bool DecideByBlockComments(TextView text, const CommentIndex& comments, size_t position, int offset, bool report) {
  const std::vector<CommentMarker> markers = ValidCommentMarkers(text, comments);
  const size_t split = std::min(offset == 1 ? position - 1 : position, text.size());
  const size_t end = text.size();
  const std::optional<size_t> closeAfter = FirstIn(markers, false, split, end);
  const bool openAfter = FirstIn(markers, true, split, closeAfter ? *closeAfter : std::min(end, split + position)).has_value();
  const std::optional<size_t> closeBefore = LastIn(markers, false, 0, split);
  const bool openBefore = FirstIn(markers, true, 0, closeBefore ? *closeBefore : std::min(end, position)).has_value();

  if (!openBefore && !closeBefore && openAfter == closeAfter.has_value()) return true;
  if (!openBefore && !closeBefore && !openAfter) {
    // A "*/" inside a line comment closes nothing.
    if (comments.InLineComment(*closeAfter)) return true;
    LogScanProblem(T("IsValidSQL found batch with a close but no opens.  Unable to determine if the batch string is "
                     "a fragment or not.  The batch will be treated as a fragment.  Parsing errors may result."));
    return false;
  }
  if (openBefore && !closeBefore && !closeAfter) {
    LogScanProblem(T("IsValidSQL has found an opening element, but no closing element.  The batch will be treated as "
                     "a fragment.  Parsing errors may result."));
    return false;
  }
  if (openBefore && !closeBefore && !openAfter) {
    if (report) {
      LogScanProblem(T("We are contained within a multiline comment block.  The string will be considered a fragment "
                       "not valid SQL."));
    }
    return false;
  }
  if (openBefore && closeBefore) return openAfter || !closeAfter;
  LogScanProblem(T("IsValidSQL found indeterminate batch.  The batch will be treated as a fragment.  Parsing errors "
                   "may result. Check mask: [") +
                 TrueFalse(openBefore) + T(", ") + TrueFalse(closeBefore.has_value()) + T(", ") + TrueFalse(openAfter) +
                 T(", ") + TrueFalse(closeAfter.has_value()) + T("]"));
  return false;
}

}  // namespace

void PrefixState::AdvanceTo(size_t end) {
  end = std::min(end, text_.size());
  for (; counted_ < end; ++counted_) {
    switch (text_[counted_]) {
      case U'\'': ++singleQuotes_; break;
      case U'"': ++doubleQuotes_; break;
      case U'(': ++opens_; break;
      case U')': ++closes_; break;
      default: break;
    }
  }
}

bool IsInString(TextView textBefore) {
  PrefixState state(textBefore);
  state.AdvanceTo(textBefore.size());
  return state.InString();
}

bool IsInParenBlock(TextView textBefore) {
  PrefixState state(textBefore);
  state.AdvanceTo(textBefore.size());
  return state.InParenBlock();
}

bool IsInSingleLineComment(TextView textBefore) { return CommentIndex(textBefore).EndsInLineComment(); }

bool IsValidSQL(TextView text, size_t position, int offset, bool checkLineComment, bool report) {
  return GuardedScan("modHelper", "IsValidSQL", {}, [&] {
    if (position < 1) {
      LogScanProblem(T("IsValidSQL called with invalid position"));
      return false;
    }
    LetHostRunOrStop();
    const CommentIndex comments(text);
    if (checkLineComment && InLineComment(comments, text.size(), position - 1)) return false;
    return DecideByBlockComments(text, comments, position, offset, report);
  });
}

}  // namespace fendrake
