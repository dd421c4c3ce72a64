#include "engine/support/ScriptCommentExtraction.h"

#include "engine/support/Masking.h"

namespace fendrake {

using platform::Text;
using platform::TextView;

namespace {

bool IsWordCharacter(char32_t c) {
  return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') || c == U'_';
}

bool IsLineBreak(char32_t c) { return c == U'\r' || c == U'\n'; }

// The sectioning masked the escapes of JScript text; the parser's masks may
// still be in it too.
Text Unmasked(TextView text) { return UnmaskText(UnmaskScriptEscapes(text)); }

class CommentExtractor {
 public:
  CommentExtractor(TextView text, bool isVBScript) : text_(text), vb_(isVBScript) { code_.reserve(text.size()); }

  ScriptCommentExtraction Run(TextView continuation) {
    size_t at = 0;
    if (!vb_ && continuation == U"/*") {
      at = BlockComment(0, 0);
    } else if (continuation.starts_with(U"//") || (vb_ && continuation == U"'")) {
      at = LineComment(0);
    }
    while (at < text_.size()) at = Step(at);
    return {Unmasked(comments_), Unmasked(code_), continuation_};
  }

 private:
  size_t Step(size_t at) {
    const char32_t c = text_[at];
    if (!vb_ && StartsWith(at, U"/*")) return BlockComment(at, 2);
    if (!vb_ && StartsWith(at, U"//")) return LineComment(at);
    if (vb_ && (c == U'\'' || IsRem(at))) return LineComment(at);
    if (c == U'"' || (!vb_ && c == U'\'')) return StringLiteral(at);
    code_ += c;
    return at + 1;
  }

  bool StartsWith(size_t at, TextView what) const { return text_.substr(at, what.size()) == what; }

  bool IsRem(size_t at) const {
    if (at > 0 && IsWordCharacter(text_[at - 1])) return false;
    if (!platform::EqualsNoCase(text_.substr(at, 3), U"rem")) return false;
    return at + 3 >= text_.size() || !IsWordCharacter(text_[at + 3]);
  }

  // From the opening quote to the closing one, or up to the line break or
  // the end when it is never closed; a JScript backslash escapes the next
  // character.
  size_t StringLiteral(size_t at) {
    const char32_t quote = text_[at];
    size_t end = at + 1;
    while (end < text_.size() && text_[end] != quote && !IsLineBreak(text_[end])) {
      end += (!vb_ && text_[end] == U'\\' && end + 1 < text_.size()) ? 2 : 1;
    }
    if (end < text_.size() && text_[end] == quote) ++end;
    code_ += text_.substr(at, end - at);
    return end;
  }

  // To the first line break or "%>", neither of them part of the comment.
  size_t LineComment(size_t at) {
    size_t end = at;
    while (end < text_.size() && !IsLineBreak(text_[end]) && !StartsWith(end, U"%>")) ++end;
    const TextView comment = text_.substr(at, end - at);
    AddComment(comment);
    code_.append(comment.size(), U' ');
    if (end == text_.size()) continuation_ = vb_ ? U"'" : U"//";
    return end;
  }

  // skip: the characters of an opening "/*" that cannot also close it.
  size_t BlockComment(size_t at, size_t skip) {
    const size_t close = text_.find(U"*/", at + skip);
    const size_t end = close == TextView::npos ? text_.size() : close + 2;
    const TextView comment = text_.substr(at, end - at);
    AddComment(comment);
    code_ += GetNewLineOffset(comment);
    if (close == TextView::npos) continuation_ = U"/*";
    return end;
  }

  void AddComment(TextView comment) {
    if (comment.empty()) return;
    if (!comments_.empty()) comments_ += U' ';
    comments_ += comment;
  }

  TextView text_;
  bool vb_;
  Text code_;
  Text comments_;
  Text continuation_;
};

}  // namespace

ScriptCommentExtraction ExtractScriptComments(TextView text, bool isVBScript, TextView continuation) {
  return CommentExtractor(text, isVBScript).Run(continuation);
}

Text GetNewLineOffset(TextView text) {
  Text breaks;
  for (size_t at = 0; at < text.size(); ++at) {
    if (text[at] == U'\r') {
      if (at + 1 < text.size() && text[at + 1] == U'\n') ++at;
      breaks += U"\r\n";
    } else if (text[at] == U'\n') {
      breaks += U"\r\n";
    }
  }
  return breaks;
}

}  // namespace fendrake
