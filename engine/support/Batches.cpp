#include "engine/support/Batches.h"

#include "engine/support/EngineDialect.h"
#include "engine/support/PatternSearch.h"
#include "engine/support/modErrorHandler.h"
#include "engine/support/modHost.h"
#include "platform/RegExp.h"
#include "platform/OutOfMemory.h"

namespace fendrake {
namespace {

using platform::T;
using platform::ToText;

// The separator line must be followed by a line break, "-" or "/" (a comment
// on the GO line) or end the text. The look-ahead leaves that character to
// the next piece and to the next match, so that two GO lines in a row are
// both seen in files with bare line feeds.
constexpr char32_t kGoPattern[] =
    UR"([\n\r][ \t]*(go)[ \t]*(?=[-/\n\r])|[\n\r][ \t]*(go)[ \t]*$)";
constexpr char32_t kSetTermPattern[] =
    UR"([\n\r][ \t]*set\s+term\s+([^\n\r]+)[ \t]*(?=[-/\n\r])|[\n\r][ \t]*set\s+term\s+([^\n\r]+)[ \t]*$)";

// The splitter reads 0 as SQL Server 2000.
int32_t SplitterDialect() {
  const int32_t dialect = EngineDialect();
  return dialect == 0 ? kDialectSqlServer2000 : dialect;
}

bool UsesGoLines(int32_t dialect) {
  return dialect == kDialectSqlServer2000 || dialect == kDialectSqlAnywhere || dialect == kDialectSqlServer2005;
}

Text GetSeparatorPattern(int32_t dialect) {
  if (UsesGoLines(dialect)) return kGoPattern;
  if (dialect == kDialectFirebird) return kSetTermPattern;
  return {};
}

Text GetDefaultTerminator(int32_t dialect) {
  if (UsesGoLines(dialect)) return T("go");
  if (dialect == kDialectFirebird) return T(";");
  return {};
}

bool IsBlankOnly(TextView text) {
  return text.find_first_not_of(U" \t\r\n") == TextView::npos;
}

// The first capture that took part: "go", or the rest of a SET TERM line.
Text CapturedWord(const platform::RegExpMatch& match) {
  for (const Text& group : match.SubMatches) {
    if (!group.empty()) return platform::TrimBlanks(group);
  }
  return {};
}

// "SET TERM ^ ;" while ";" is in force gives "^": the line names the new
// terminator and ends with the old one.
Text NextTerminator(const Text& captured, const Text& previous) {
  const Text word = platform::LowerAscii(captured);
  const Text old = platform::LowerAscii(previous);
  if (word.size() >= old.size() && word.compare(word.size() - old.size(), old.size(), old) == 0) {
    return platform::TrimBlanks(TextView(captured).substr(0, captured.size() - previous.size()));
  }
  WriteLog(T("Found mismatched terminator [") + captured + T("] with current terminator [") + previous + T("]."), 0);
  return captured;
}

// A separator or terminator counts only outside block comments.
bool IsValidBatchSQL(size_t offset, CommentSpanCursor& comments) {
  const CommentSpan* span = comments.SpanAt(offset);
  if (!span) return true;
  WriteLog(span->Closed ? T("IsValidBatchSQL: We are contained within a multiline comment block.  The string will "
                            "be considered a fragment not valid SQL.")
                        : T("IsValidBatchSQL has found an opening element, but no closing element.  The batch will "
                            "be treated as a fragment.  Parsing errors may result."),
           0);
  return false;
}

// Walks a Firebird text once, left to right, and tells whether an offset
// stands in code: not inside a string literal (also one in Q'...' quotes), a
// quoted name or a line comment. Block comments are judged by their spans
// before this is asked.
class StatementScanner {
 public:
  StatementScanner(TextView text, const std::vector<CommentSpan>& spans) : text_(text), comments_(spans) {}

  bool InCodeAt(size_t target) {
    for (; pos_ < target; ++pos_) Step();
    return state_ == State::Code;
  }
  void RestartAt(size_t offset) {
    pos_ = offset;
    state_ = State::Code;
  }

 private:
  enum class State { Code, SingleQuoted, AlternativeQuoted, DoubleQuoted, LineComment };

  static bool IsNamePart(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') || c == U'_' ||
           c == U'$';
  }

  // Q'{it's}': a literal whose quotes within need no doubling ends at the
  // character that closes its opening one, followed by a quote.
  bool IsAlternativeQuoteAt(size_t at) const {
    if (text_[at] != U'q' && text_[at] != U'Q') return false;
    if (at + 2 >= text_.size() || text_[at + 1] != U'\'') return false;
    const char32_t open = text_[at + 2];
    if (open == U' ' || open == U'\t' || open == U'\r' || open == U'\n') return false;
    return at == 0 || !IsNamePart(text_[at - 1]);
  }

  static char32_t ClosingOf(char32_t open) {
    switch (open) {
      case U'(':
        return U')';
      case U'[':
        return U']';
      case U'{':
        return U'}';
      case U'<':
        return U'>';
      default:
        return open;
    }
  }

  void Step() {
    const char32_t c = text_[pos_];
    switch (state_) {
      case State::Code:
        if (const CommentSpan* span = comments_.SpanAt(pos_)) {
          pos_ = span->End - 1;
        } else if (c == U'\'') {
          state_ = State::SingleQuoted;
        } else if (IsAlternativeQuoteAt(pos_)) {
          closing_ = ClosingOf(text_[pos_ + 2]);
          state_ = State::AlternativeQuoted;
          pos_ += 2;
        } else if (c == U'"') {
          state_ = State::DoubleQuoted;
        } else if (c == U'-' && pos_ + 1 < text_.size() && text_[pos_ + 1] == U'-') {
          state_ = State::LineComment;
          ++pos_;
        }
        break;
      case State::SingleQuoted:
        if (c == U'\'') state_ = State::Code;
        break;
      case State::AlternativeQuoted:
        if (c == closing_ && pos_ + 1 < text_.size() && text_[pos_ + 1] == U'\'') {
          state_ = State::Code;
          ++pos_;
        }
        break;
      case State::DoubleQuoted:
        if (c == U'"') state_ = State::Code;
        break;
      case State::LineComment:
        if (c == U'\n' || c == U'\r') state_ = State::Code;
        break;
    }
  }

  TextView text_;
  CommentSpanCursor comments_;
  size_t pos_ = 0;
  State state_ = State::Code;
  char32_t closing_ = 0;
};

}  // namespace

Batches::Batches() : statementMode_(EngineDialect() == kDialectFirebird) {}

void Batches::RaiseStatus(const Text& text) {
  if (events_) events_->Status(text);
}

void Batches::ReportProgress(size_t i, size_t total, const Text& statusHead, const Text& logHead,
                             const Text& logTail) {
  LetHostRunOrStop();
  if (i % 10 != 0) return;
  const Text counts = T("(") + ToText(static_cast<long long>(i)) + T(" of ") + ToText(static_cast<long long>(total)) + T(")");
  RaiseStatus(statusHead + counts);
  LetHostRunOrStop();
  WriteLog(logHead + counts + logTail, 2);
}

void Batches::Split(TextView input, TextView fileName) { Split(Text(input), fileName); }

void Batches::Split(Text&& input, TextView fileName) {
  Guarded("Batches", "Split", [&] {
    sourceText_ = std::make_shared<const Text>(std::move(input));
    RemoveAll();
    if (sourceText_->empty()) return;
    const Text pattern = GetSeparatorPattern(SplitterDialect());
    if (pattern.empty()) {
      WriteLog(T("No matching batch pattern could be located, so the file will not be process.  The dialect is ") +
                   ToText(EngineDialect()),
               0);
      return;
    }
    SplitAtSeparators(pattern, Text(fileName));
  });
}

void Batches::SplitAtSeparators(const Text& pattern, const Text& fileName) {
  const TextView text = *sourceText_;
  const Text startTerminator = GetDefaultTerminator(SplitterDialect());
  const platform::RegExpMatches matches = GetRawPatternMatches(pattern, text);
  LetHostRunOrStop();
  if (matches.empty()) {
    Add(text, {}, startTerminator, fileName, 1);
    return;
  }
  const std::vector<CommentSpan> spans = FindBlockCommentSpans(text);
  CommentSpanCursor comments(spans);
  // Only Firebird's SET TERM lines need it: a GO line is read wherever it
  // stands outside block comments.
  StatementScanner scanner(text, spans);
  const bool termLines = SplitterDialect() == kDialectFirebird;
  Text terminator = startTerminator;
  Text lastSeparator;
  size_t start = 0;
  bool cut = false;
  for (size_t i = 0; i < matches.size(); ++i) {
    const platform::RegExpMatch& match = matches[i];
    ReportProgress(i, matches.size() - 1, T("Validating batches ... "), T("Validating batch ... "), {});
    const size_t lineBreak = match.FirstIndex;
    if (!IsValidBatchSQL(lineBreak, comments)) {
      WriteLog(T("Block [") + ToText(static_cast<long long>(i)) + T("] is not valid SQL, skipping"), 0);
      continue;
    }
    // A terminator change is a statement of its own: a SET TERM line in a
    // string literal (the text of a COMMENT ON showing an example script)
    // or a line comment is text. The line begins after the line break.
    if (termLines && !scanner.InCodeAt(lineBreak + 1)) {
      WriteLog(T("Block [") + ToText(static_cast<long long>(i)) +
                   T("] stands inside a string literal or a line comment, skipping"),
               0);
      continue;
    }
    // A SET TERM line inside a comment changes nothing, so the terminator
    // moves only with a separator that cuts.
    const Text previous = terminator;
    terminator = NextTerminator(CapturedWord(match), previous);
    if (start < lineBreak) {
      Add(text.substr(start, lineBreak + 1 - start), match.Value, previous, fileName, i);
    } else {
      WriteLog(T("Split, middle processing end (") + ToText(static_cast<long long>(lineBreak + 1)) +
                   T(") not greater than start (") + ToText(static_cast<long long>(start + 1)) + T(") in file [") +
                   fileName + T("].  This generally indicates a zero length batch."),
               0);
    }
    start = match.FirstIndex + match.Length;
    scanner.RestartAt(start);
    lastSeparator = match.Value;
    cut = true;
  }
  if (cut) {
    if (start < text.size()) Add(text.substr(start), lastSeparator, terminator, fileName, matches.size());
  } else {
    WriteLog(T("Split: We have no more sections to work with. No sections contain SQL in file [") + fileName +
                 T("].  Entire file will be considered a batch."),
             0);
    Add(text, {}, startTerminator, fileName, matches.size());
  }
  if (matches.size() > 10) {
    RaiseStatus({});
    LetHostRunOrStop();
  }
}

void Batches::Add(TextView piece, TextView separator, const Text& terminator, const Text& fileName,
                  size_t pieceNumber) {
  Guarded("Batches", "Add", [&] {
    if (!statementMode_) {
      AddItem(piece, separator);
    } else if (terminator.empty()) {
      // No terminator to cut at (a SET TERM line that named none).
      AddItem(piece, {});
    } else {
      AddStatements(piece, terminator, fileName, pieceNumber);
    }
  });
}

void Batches::AddStatements(TextView piece, const Text& terminator, const Text& fileName, size_t pieceNumber) {
  const platform::RegExpMatches matches = GetPatternMatches(terminator, piece);
  LetHostRunOrStop();
  if (matches.empty()) {
    AddItem(piece, {});
    return;
  }
  const Text batchNumber = ToText(static_cast<long long>(pieceNumber));
  const std::vector<CommentSpan> spans = FindBlockCommentSpans(piece);
  CommentSpanCursor comments(spans);
  StatementScanner scanner(piece, spans);
  Text lastTerminator;
  size_t start = 0;
  bool cut = false;
  for (size_t i = 0; i < matches.size(); ++i) {
    const platform::RegExpMatch& match = matches[i];
    ReportProgress(i, matches.size() - 1, T("Validating statements in batch ") + batchNumber + T("... "),
                   T("Validating statement ... "), T(" in batch ") + batchNumber);
    const size_t at = match.FirstIndex;
    if (!IsValidBatchSQL(at, comments)) {
      WriteLog(T("Statement block [") + ToText(static_cast<long long>(i)) + T("] in batch ") + batchNumber +
                   T(" is not valid SQL, skipping"),
               0);
      continue;
    }
    if (start < at) {
      // A terminator inside a literal or a line comment does not end the
      // statement; the scan goes on from where it stands.
      if (!scanner.InCodeAt(at)) continue;
      AddItem(piece.substr(start, at - start), match.Value);
    } else {
      WriteLog(T("Split statement, middle processing end (") + ToText(static_cast<long long>(at + 1)) +
                   T(") not greater than start (") + ToText(static_cast<long long>(start + 1)) + T(") in file [") +
                   fileName + T("].  This generally indicates a zero length statement."),
               0);
    }
    start = at + match.Length;
    scanner.RestartAt(start);
    lastTerminator = match.Value;
    cut = true;
  }
  if (cut) {
    if (start < piece.size()) AddItem(piece.substr(start), lastTerminator);
    return;
  }
  WriteLog(T("Split statement: We have no more sections to work with. No sections contain SQL in file [") + fileName +
               T("].  Entire segment will be considered a statement."),
           0);
  AddItem(piece, {});
}

void Batches::AddItem(TextView sql, TextView separator) {
  // A piece of blanks and line breaks only is nothing the classifier could use.
  if (IsBlankOnly(sql)) return;
  try {
    auto batch = std::make_shared<Batch>();
    batch->Key = ToText(Count());
    batch->SQL = sql;
    batch->Source = sourceText_;
    batch->Separator = Text(separator);
    const auto taken = index_.find(batch->Key);
    if (taken != index_.end()) {
      items_[taken->second] = batch;
    } else {
      index_.emplace(batch->Key, items_.size());
      items_.push_back(std::move(batch));
    }
  } catch (const EngineError& e) {
    LogError(e.Number(), T("Batches::AddItem"), e.Description());
  } catch (const std::exception& e) {
    platform::RethrowIfOutOfMemory();
    LogError(platform::kErrInvalidCall, T("Batches::AddItem"), platform::FromUtf8(e.what()));
  }
}

BatchPtr Batches::Item(TextView key) const {
  const auto hit = index_.find(platform::TrimBlanks(key));
  return hit == index_.end() ? std::make_shared<Batch>() : items_[hit->second];
}

bool Batches::Exists(TextView key) const { return index_.count(platform::TrimBlanks(key)) > 0; }

void Batches::Remove(TextView key) {
  const auto hit = index_.find(platform::TrimBlanks(key));
  if (hit == index_.end()) return;
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(hit->second));
  index_.clear();
  for (size_t i = 0; i < items_.size(); ++i) index_.emplace(items_[i]->Key, i);
}

std::vector<BatchPtr> Batches::TakeItems() {
  index_.clear();
  sourceText_ = std::make_shared<const Text>();
  std::vector<BatchPtr> taken;
  taken.swap(items_);
  return taken;
}

void Batches::RemoveAll() {
  items_.clear();
  index_.clear();
}

Text Batches::Join() const {
  return Guarded("Batches", "Join", [&] {
    Text joined;
    for (const BatchPtr& batch : items_) {
      joined += batch->SQL;
      LetHostRun();
    }
    return joined;
  });
}

}  // namespace fendrake
