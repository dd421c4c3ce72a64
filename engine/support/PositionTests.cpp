#include "engine/support/PositionTests.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/support/EngineDialect.h"
#include "engine/support/ScanGuard.h"
#include "engine/support/ScanText.h"
#include "engine/support/modHost.h"

namespace fendrake {
namespace {

using platform::T;

constexpr size_t kNone = TextView::npos;

// Whether a prefix of the text ends on a line that a line comment marker
// (outside a string literal) opened before the prefix's end. Ends are asked
// for in an order that never goes back, so the text is read once.
class LineCommentMarks {
 public:
  explicit LineCommentMarks(TextView text) : text_(text), quotes_(text) {}

  bool PrefixInComment(size_t end) {
    end = std::min(end, text_.size());
    for (; scanned_ < end; ++scanned_) {
      if (text_[scanned_] == U'\n') lineStart_ = scanned_ + 1;
    }
    if (lineStart_ != markLine_) {
      markLine_ = lineStart_;
      mark_ = FirstMarkOfLine(lineStart_);
    }
    return mark_ != kNone && mark_ + 2 <= end;
  }

 private:
  size_t FirstMarkOfLine(size_t lineStart) {
    const size_t lineFeed = text_.find(U'\n', lineStart);
    const TextView line = text_.substr(lineStart, lineFeed == kNone ? kNone : lineFeed - lineStart);
    for (size_t from = 0;;) {
      const size_t at = FirstMark(line, from);
      if (at == kNone) return kNone;
      quotes_.AdvanceTo(lineStart + at);
      if (!quotes_.InString()) return lineStart + at;
      from = at + 1;
    }
  }

  static size_t FirstMark(TextView line, size_t from) {
    const size_t dashes = line.find(U"--", from);
    if (EngineDialect() != kDialectSqlAnywhere) return dashes;
    return std::min(dashes, line.find(U"//", from));
  }

  TextView text_;
  PrefixState quotes_;
  size_t scanned_ = 0;
  size_t lineStart_ = 0;
  size_t markLine_ = kNone;
  size_t mark_ = kNone;
};

struct CommentMarker {
  size_t index;
  bool opens;
};

// Every "/*" and "*/" that counts: not inside a string literal and, for
// "/*", not inside a line comment.
std::vector<CommentMarker> ValidCommentMarkers(TextView text) {
  std::vector<CommentMarker> markers;
  LineCommentMarks lineComments(text);
  PrefixState prefix(text);
  for (size_t i = text.find_first_of(U"/*"); i != kNone && i + 1 < text.size(); i = text.find_first_of(U"/*", i + 1)) {
    const bool opens = text[i] == U'/' && text[i + 1] == U'*';
    const bool closes = text[i] == U'*' && text[i + 1] == U'/';
    if (!opens && !closes) continue;
    prefix.AdvanceTo(i);
    if (prefix.InString() || (opens && lineComments.PrefixInComment(i))) continue;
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

// False when a "--" before the place has no line feed after it; the place
// lies on a commented line.
bool BehindLineComment(TextView text, size_t position) {
  const size_t dashes = text.substr(0, position + 1).rfind(U"--");
  if (dashes == kNone) return false;
  const size_t lineFeed = text.substr(0, position).rfind(U'\n');
  return lineFeed == kNone || lineFeed < dashes;
}

Text TrueFalse(bool value) { return T(value ? "True" : "False"); }

bool DecideByBlockComments(TextView text, size_t position, int offset, bool report) {
  const std::vector<CommentMarker> markers = ValidCommentMarkers(text);
  const size_t split = std::min(offset == 1 ? position - 1 : position, text.size());
  const size_t end = text.size();
  const std::optional<size_t> closeAfter = FirstIn(markers, false, split, end);
  const bool openAfter = FirstIn(markers, true, split, closeAfter ? *closeAfter : std::min(end, split + position)).has_value();
  const std::optional<size_t> closeBefore = LastIn(markers, false, 0, split);
  const bool openBefore = FirstIn(markers, true, 0, closeBefore ? *closeBefore : std::min(end, position)).has_value();

  if (!openBefore && !closeBefore && openAfter == closeAfter.has_value()) return true;
  if (!openBefore && !closeBefore && !openAfter) {
    if (IsInSingleLineComment(text.substr(split, *closeAfter - split))) return true;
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

bool IsInSingleLineComment(TextView textBefore) {
  return LineCommentMarks(textBefore).PrefixInComment(textBefore.size());
}

bool IsValidSQL(TextView text, size_t position, int offset, bool checkLineComment, bool report) {
  return GuardedScan("modHelper", "IsValidSQL", {}, [&] {
    if (position < 1) {
      LogScanProblem(T("IsValidSQL called with invalid position"));
      return false;
    }
    LetHostRun();
    if (checkLineComment && BehindLineComment(text, position)) return false;
    return DecideByBlockComments(text, position, offset, report);
  });
}

}  // namespace fendrake
