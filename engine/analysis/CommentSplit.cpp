#include "engine/analysis/CommentSplit.h"

#include "engine/support/EngineDialect.h"
#include "engine/support/PositionTests.h"
#include "engine/support/RegExpObject.h"
#include "engine/support/modErrorHandler.h"
#include "engine/support/modHost.h"

namespace fendrake {

namespace {

constexpr char32_t kLineFeed = U'\n';

TextView LineCommentPattern() {
  return EngineDialect() == kDialectSqlAnywhere ? TextView(U"[^//]//|^//|[^-]--|^--") : TextView(U"[^-]--|^--");
}

// The first character of the marker: a match of the "[^-]--" form starts
// with the character before it.
size_t MarkerIndex(const platform::RegExpMatch& match) {
  return match.Length == 3 ? match.FirstIndex + 1 : match.FirstIndex;
}

Text WithoutCarriageReturns(TextView text) {
  Text out;
  out.reserve(text.size());
  for (char32_t c : text) {
    if (c != U'\r') out.push_back(c);
  }
  return out;
}

}  // namespace

Text ExtractSingleLineComments(TextView input, Text& comments) {
  return Guarded("HTMLGenerator", "ExtractSingleLineComments", [&] {
    Text text(input);
    size_t lastEnd = 0;  // 1-based position of the last examined line end
    for (const auto& match : ExecutePattern(LineCommentPattern(), input)) {
      LetHostRun();
      const size_t marker = MarkerIndex(match);
      if (marker + 1 <= lastEnd || !IsValidSQL(text, marker + 1, 0, false, true)) continue;
      const size_t lineFeed = text.find(kLineFeed, marker);
      lastEnd = lineFeed == Text::npos ? 0 : lineFeed + 1;
      if (IsInString(TextView(text).substr(0, marker))) {
        const size_t through = lineFeed == Text::npos ? text.size() : lineFeed + 1;
        if (!IsInString(TextView(text).substr(0, through))) continue;
      }
      if (lineFeed == Text::npos) {
        comments.append(text, marker, Text::npos);
        text.resize(marker);
        break;
      }
      comments.push_back(kLineFeed);
      comments.append(text, marker, lineFeed - marker + 1);
      text.replace(marker, lineFeed - marker + 1, lineFeed - marker + 1, U' ');
    }
    return text;
  });
}

Text RemoveOldStyleComments(TextView text, Text& comments) {
  return Guarded("HTMLGenerator", "RemoveOldStyleComments", [&] {
    const RegExpMatches opens = ExecutePattern(U"/\\*", text);
    if (opens.empty()) return Text(text);
    LetHostRun();
    Text result;
    result.reserve(text.size());
    size_t read = 0;  // index of the next character not yet copied
    for (const auto& open : opens) {
      LetHostRun();
      const size_t at = open.FirstIndex;
      // A marker inside a comment already left out was read with it.
      if (at < read) continue;
      result.append(text, read, at - read);
      const size_t close = text.find(U"*/", at + 2);
      const size_t end = close == TextView::npos ? at : close + 2;
      const TextView comment = text.substr(at, end - at);
      const bool isComment = close != TextView::npos && !IsInString(text.substr(0, at + 1)) &&
                             IsValidSQL(text, at + 1, 1, true, true);
      if (isComment) {
        if (!comment.empty()) {
          comments += U"\r\n";
          comments.append(comment);
        }
      } else {
        result.append(comment);
      }
      read = end;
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
    code = ExtractSingleLineComments(code, comments);
    code = RemoveOldStyleComments(code, comments);
    code = ExtractSingleLineComments(code, comments);
    for (char32_t& c : code) {
      if (c == kLineFeed) c = U' ';
    }
    code = ReplacePattern(U" {2,}", code, U" ");
    comments = platform::ReplaceAll(comments, U"\n", U" \r\n");
    return code;
  });
}

}  // namespace fendrake
