#include "engine/analysis/CommentSplit.h"

#include "engine/support/RegExpObject.h"
#include "engine/support/modErrorHandler.h"
#include "engine/support/modHost.h"

namespace fendrake {

namespace {

constexpr char32_t kLineFeed = U'\n';

Text WithoutCarriageReturns(TextView text) {
  Text out;
  out.reserve(text.size());
  for (char32_t c : text) {
    if (c != U'\r') out.push_back(c);
  }
  return out;
}

// Line breaks become blanks and every run of blanks one blank, in place.
void OntoOneLine(Text& code) {
  size_t kept = 0;
  for (char32_t c : code) {
    if (c == kLineFeed) c = U' ';
    if (c == U' ' && kept > 0 && code[kept - 1] == U' ') continue;
    code[kept++] = c;
  }
  code.resize(kept);
}

void LogUnclosedBlock(const CommentIndex& index) {
  if (index.Comments().empty() || index.Comments().back().Closed) return;
  WriteLog(U"IsValidSQL has found an opening element, but no closing element.  The batch will be treated as a "
           U"fragment.  Parsing errors may result.",
           0);
}

}  // namespace

Text ExtractSingleLineComments(TextView input, const CommentIndex& index, Text& comments) {
  return Guarded("HTMLGenerator", "ExtractSingleLineComments", [&] {
    Text text(input);
    for (const SqlComment& comment : index.Comments()) {
      if (!comment.Line || comment.End > text.size()) continue;
      LetHostRun();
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
    return text;
  });
}

Text RemoveOldStyleComments(TextView text, const CommentIndex& index, Text& comments) {
  return Guarded("HTMLGenerator", "RemoveOldStyleComments", [&] {
    Text result;
    result.reserve(text.size());
    size_t read = 0;  // index of the next character not yet copied
    for (const SqlComment& comment : index.Comments()) {
      if (comment.Line || !comment.Closed || comment.End > text.size()) continue;
      LetHostRun();
      result.append(text, read, comment.Begin - read);
      comments += U"\r\n";
      comments.append(text, comment.Begin, comment.End - comment.Begin);
      read = comment.End;
    }
    result.append(text.substr(read));
    return result;
  });
}

Text ExtractComments(TextView batch, Text& comments) {
  return Guarded("HTMLGenerator", "ExtractComments", [&] {
    LetHostRun();
    comments.clear();
    Text code = WithoutCarriageReturns(batch);
    const CommentIndex index(code);
    LogUnclosedBlock(index);
    code = ExtractSingleLineComments(code, index, comments);
    code = RemoveOldStyleComments(code, index, comments);
    OntoOneLine(code);
    comments = platform::ReplaceAll(comments, U"\n", U" \r\n");
    return code;
  });
}

}  // namespace fendrake
