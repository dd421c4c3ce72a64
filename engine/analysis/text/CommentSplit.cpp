#include "engine/analysis/text/CommentSplit.h"

#include <algorithm>
#include <cstddef>

#include "engine/analysis/text/CommentQuotes.h"
#include "engine/support/Masking.h"
#include "engine/support/Placeholders.h"
#include "engine/support/RegExpObject.h"
#include "engine/support/modErrorHandler.h"
#include "engine/support/modHost.h"

namespace fendrake {

namespace {

constexpr char32_t kLineFeed = U'\n';

std::ptrdiff_t Offset(size_t index) { return static_cast<std::ptrdiff_t>(index); }

// Copied in runs between carriage returns, not a character at a time.
Text WithoutCarriageReturns(TextView text) {
  Text out;
  out.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    const size_t cr = std::min(text.find(U'\r', at), text.size());
    out.append(text.substr(at, cr - at));
    at = cr + 1;
  }
  return out;
}

// Line breaks become blanks and every run of blanks one blank, in place;
// breaks receives, when given, where each blank that took a line break
// stands.
void OntoOneLine(Text& code, std::vector<size_t>* breaks) {
  size_t kept = 0;
  for (char32_t c : code) {
    const bool lineFeed = c == kLineFeed;
    if (lineFeed) c = U' ';
    const bool joined = c == U' ' && kept > 0 && code[kept - 1] == U' ';
    if (lineFeed && breaks) {
      const size_t at = joined ? kept - 1 : kept;
      if (breaks->empty() || breaks->back() != at) breaks->push_back(at);
    }
    if (joined) continue;
    code[kept++] = c;
  }
  code.resize(kept);
}

// Whether a comment marker stands in the text, as written or masked: most
// texts hold none, and are passed over without a copy or an index.
bool MayHoldCommentMarker(TextView text) {
  for (size_t i = 1; i < text.size(); ++i) {
    const char32_t before = text[i - 1];
    const char32_t c = text[i];
    if ((before == U'/' && (c == U'*' || c == U'/' || c == kCode7)) || (before == U'-' && c == U'-') ||
        (before == kCode8 && c == kCode8)) {
      return true;
    }
  }
  return false;
}

void LogUnclosedBlock(const CommentIndex& index) {
  if (index.Comments().empty() || index.Comments().back().Closed) return;
  WriteLog(U"IsValidSQL has found an opening element, but no closing element.  The batch will be treated as a "
           U"fragment.  Parsing errors may result.",
           0);
}

}  // namespace

void ExtractSingleLineComments(Text& text, const CommentIndex& index, Text& comments) {
  Guarded("HTMLGenerator", "ExtractSingleLineComments", [&] {
    for (const SqlComment& comment : index.Comments()) {
      if (!comment.Line || comment.End > text.size()) continue;
      LetHostRunOrStop();
      if (comment.End == text.size()) {
        comments.append(text, comment.Begin, Text::npos);
        text.resize(comment.Begin);
        break;
      }
      // The comment with its line feed; blanks keep every later position.
      const size_t length = comment.End + 1 - comment.Begin;
      comments.push_back(kLineFeed);
      comments.append(text, comment.Begin, length);
      text.replace(comment.Begin, length, length, U' ');
    }
  });
}

void RemoveOldStyleComments(Text& text, const CommentIndex& index, Text& comments) {
  Guarded("HTMLGenerator", "RemoveOldStyleComments", [&] {
    // The kept code moves down over the removed comments: it is never
    // written past the place it is read from.
    size_t read = 0;  // index of the next character not yet kept
    size_t kept = 0;  // length of the code kept so far
    for (const SqlComment& comment : index.Comments()) {
      if (comment.Line || !comment.Closed || comment.End > text.size()) continue;
      LetHostRunOrStop();
      std::copy(text.begin() + Offset(read), text.begin() + Offset(comment.Begin), text.begin() + Offset(kept));
      kept += comment.Begin - read;
      comments += U"\r\n";
      comments.append(text, comment.Begin, comment.End - comment.Begin);
      read = comment.End;
    }
    std::copy(text.begin() + Offset(read), text.end(), text.begin() + Offset(kept));
    kept += text.size() - read;
    text.resize(kept);
  });
}

Text ExtractComments(TextView batch, Text& comments, std::vector<size_t>* lineBreaks) {
  return Guarded("HTMLGenerator", "ExtractComments", [&] {
    LetHostRunOrStop();
    comments.clear();
    Text code = WithoutCarriageReturns(batch);
    const CommentIndex index(code);
    LogUnclosedBlock(index);
    ExtractSingleLineComments(code, index, comments);
    RemoveOldStyleComments(code, index, comments);
    if (lineBreaks) lineBreaks->clear();
    OntoOneLine(code, lineBreaks);
    comments = platform::ReplaceAll(comments, U"\n", U" \r\n");
    return code;
  });
}

Text ExtractDynamicComments(TextView text, Text& comments) {
  if (text.find(kLineFeed) == TextView::npos && !MayHoldCommentMarker(text)) return Text(text);
  Text unmasked = UnmaskText(text);
  if (unmasked.find(kLineFeed) == Text::npos && CommentIndex(unmasked).Comments().empty()) return Text(text);
  HideQuotesInComments(unmasked);
  Text own;
  Text code = ExtractComments(unmasked, own);
  comments += UnmaskText(own);
  return code;
}

}  // namespace fendrake
