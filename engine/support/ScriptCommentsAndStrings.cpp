#include "engine/support/ScriptCommentsAndStrings.h"

#include <algorithm>

#include "engine/support/Masking.h"
#include "engine/support/StepGuard.h"
#include "engine/support/TextBlockMarkers.h"
#include "engine/support/modHost.h"
#include "platform/RegExp.h"

namespace fendrake {

using platform::Text;
using platform::TextView;

namespace {

constexpr size_t kMatchesPerHostTurn = 50;
constexpr TextView kLineBreaks = U"\r\n";

using Mask = Text (*)(TextView);

Text SearchPattern(bool isVBScript) {
  const Text markup = Text(1, kGeneratedTagOpen) + U"|" + Text(1, kGeneratedTagClose);
  return (isVBScript ? Text(U"'+|\"+|\\brem\\b|") : Text(U"\\*/|/\\*|//|'+|\"+|")) + markup;
}

Text WrapStretch(TextView stretch, char32_t open, char32_t close, Mask mask) {
  Text out;
  out.reserve(stretch.size() + 2);
  out += open;
  out += mask(WithoutValueMarkers(stretch));
  out += close;
  return out;
}

// Walks the comment and string delimiters of one section left to right.
// The output is built once: the text up to `emitted_` is final, and every
// construct still open starts at or after it, so a stretch is wrapped when
// it closes without moving what came before. A delimiter inside a stretch
// already wrapped (the rest of a line comment) belongs to that comment.
class CommentScanner {
 public:
  CommentScanner(TextView text, bool isVBScript) : text_(text), vb_(isVBScript) {}

  ColouredText Run(TextView context, int& step) {
    step = 1;
    const platform::RegExpMatches matches = platform::RegExp(SearchPattern(vb_), true, true).Execute(text_);
    step = 2;
    StartFrom(context);
    step = 3;
    size_t seen = 0;
    for (const platform::RegExpMatch& match : matches) {
      if (++seen % kMatchesPerHostTurn == 0) LetHostRunOrStop();
      if (match.FirstIndex < emitted_) continue;
      Visit(match.FirstIndex, match.Value);
    }
    step = 4;
    Finish();
    return {std::move(out_), std::move(continuation_)};
  }

 private:
  struct Open {
    bool is = false;
    size_t start = 0;
  };

  bool InsideAny() const { return block_.is || double_.is || markup_.is; }
  bool InString() const { return double_.is || single_.is; }

  void StartFrom(TextView context) {
    if (!vb_ && context == U"/*") {
      block_ = {true, 0};
    } else if (context.starts_with(U"//")) {
      if (!LineComment(0)) return;
    } else if (context == U"'" || context == U"rem") {
      if (vb_) return;
      single_ = {true, 0};
    } else if (context == U"\"") {
      double_ = {true, 0};
    } else if (context == TextView(&kGeneratedTagOpen, 1)) {
      markup_ = {true, 0};
    } else {
      return;
    }
    continuation_ = context;
  }

  void Visit(size_t at, TextView value) {
    const char32_t first = value.front();
    if (!vb_ && value == U"/*") {
      OpenBlockComment(at);
    } else if (!vb_ && value == U"//") {
      if (!InsideAny() && !single_.is) continuation_ = LineComment(at) ? U"//" : U"";
    } else if (!vb_ && value == U"*/") {
      CloseBlockComment(at);
    } else if (first == U'\'' && !vb_) {
      if (!InsideAny()) QuoteRun(single_, at, value.size(), MaskCommentsAndDoubleQuotes);
    } else if (first == U'\'' || (vb_ && platform::EqualsNoCase(value, U"rem"))) {
      if (!InsideAny()) VBScriptComment(at);
    } else if (first == U'"') {
      if (!block_.is && !markup_.is && !single_.is) QuoteRun(double_, at, value.size(), MaskCommentsAndSingleQuotes);
    } else if (first == kGeneratedTagOpen) {
      if (!block_.is) {
        markup_ = {true, at};
        continuation_ = Text(1, kGeneratedTagOpen);
      }
    } else if (first == kGeneratedTagClose) {
      CloseMarkup(at + 1);
    }
  }

  // A "/*" inside a single-quoted string is part of the string.
  void OpenBlockComment(size_t at) {
    if (InsideAny() || single_.is || LineCommentBefore(at)) return;
    block_ = {true, at};
    continuation_ = U"/*";
  }

  void CloseBlockComment(size_t at) {
    if (!block_.is) return;
    Wrap(block_.start, at + 2, kCommentColourStart, kCommentColourEnd, MaskDashesAndQuotes);
    block_.is = false;
    continuation_.clear();
  }

  // A run of quotes of one kind: an odd run opens or closes a string, an
  // even run outside one is a string of its own, inside one it is part of it.
  void QuoteRun(Open& string, size_t at, size_t run, Mask mask) {
    const bool odd = run % 2 == 1;
    if (!string.is) {
      if (odd) {
        string = {true, at};
        continuation_ = Text(1, text_[at]);
        return;
      }
      Wrap(at, at + run, kStringColourStart, kStringColourEnd, mask);
    } else {
      if (!odd) return;
      Wrap(string.start, at + run, kStringColourStart, kStringColourEnd, mask);
      string.is = false;
    }
    continuation_.clear();
  }

  void VBScriptComment(size_t at) {
    size_t end = text_.find_first_of(kLineBreaks, at);
    if (end == TextView::npos) end = text_.size();
    Wrap(at, end, kCommentColourStart, kCommentColourEnd, MaskCommentsAndDoubleQuotes);
    continuation_.clear();
  }

  // Markup inside a string is left to the string, which drops the keyword
  // markers of all it wraps.
  void CloseMarkup(size_t end) {
    if (!markup_.is) return;
    if (!InString()) {
      EmitTo(markup_.start);
      out_ += WithoutValueMarkers(text_.substr(markup_.start, end - markup_.start));
      emitted_ = end;
    }
    markup_.is = false;
    continuation_.clear();
  }

  // True when the comment ran to the end of the text.
  bool LineComment(size_t at) {
    EmitTo(at);
    SingleLineComment comment = ColorCodeSingleLineJScriptComment(text_, at);
    out_ += comment.Wrapped;
    emitted_ = comment.End;
    MarkWrapEnd(comment.End);
    return comment.RanToEnd;
  }

  void Finish() {
    const size_t end = text_.size();
    if (block_.is) {
      Wrap(block_.start, end, kCommentColourStart, kCommentColourEnd, MaskDashesAndQuotes);
    } else if (InString()) {
      const size_t start = double_.is ? double_.start : single_.start;
      Wrap(start, end, kStringColourStart, kStringColourEnd, MaskDashesAndQuotes);
    } else if (markup_.is) {
      CloseMarkup(end);
    }
    EmitTo(end);
  }

  void EmitTo(size_t position) {
    if (position <= emitted_) return;
    out_.append(text_.substr(emitted_, position - emitted_));
    emitted_ = position;
  }

  void Wrap(size_t start, size_t end, char32_t open, char32_t close, Mask mask) {
    EmitTo(start);
    out_ += WrapStretch(text_.substr(start, end - start), open, close, mask);
    emitted_ = end;
    MarkWrapEnd(end);
  }

  void MarkWrapEnd(size_t end) {
    lastWrapEnd_ = end;
    lineComment_ = {};
  }

  // Whether the text since the end of the last wrapped stretch has a "//"
  // on its last line. Each call reads only what the previous one did not
  // (one character back, for a "//" across the boundary), so many "/*" on
  // one long line cost one pass.
  bool LineCommentBefore(size_t at) {
    const size_t from = lineComment_.checkedTo > lastWrapEnd_ ? lineComment_.checkedTo - 1 : lastWrapEnd_;
    const TextView piece = text_.substr(from, at - std::min(from, at));
    const bool broken = piece.find(U'\n') != TextView::npos;
    lineComment_.found = IsInSingleLineComment(piece, U"//") || (lineComment_.found && !broken);
    lineComment_.checkedTo = std::max(at, from);
    return lineComment_.found;
  }

  TextView text_;
  bool vb_;
  Text out_;
  size_t emitted_ = 0;
  Text continuation_;
  Open block_, single_, double_, markup_;
  size_t lastWrapEnd_ = 0;
  struct {
    size_t checkedTo = 0;
    bool found = false;
  } lineComment_;
};

}  // namespace

ColouredText ColorCodeComments(TextView text, bool isVBScript, TextView context) {
  int step = 0;
  return GuardedSteps("TextBlock", "ColorCodeComments", step, StepPlacement::AfterPrefix,
                      [&] { return CommentScanner(text, isVBScript).Run(context, step); });
}

SingleLineComment ColorCodeSingleLineJScriptComment(TextView text, size_t start) {
  return Guarded("TextBlock", "ColorCodeSingleLineJScriptComment", [&] {
    SingleLineComment comment;
    const size_t lineEnd = text.find_first_of(kLineBreaks, start);
    comment.RanToEnd = lineEnd == TextView::npos;
    comment.End = comment.RanToEnd ? text.size() : lineEnd + 1;
    comment.Wrapped = WrapStretch(text.substr(start, comment.End - start), kCommentColourStart, kCommentColourEnd,
                              MaskBlockCommentsAndQuotes);
    return comment;
  });
}

bool IsInSingleLineComment(TextView text, TextView marker) {
  return Guarded("TextBlock", "IsInSingleLineComment", [&] {
    const size_t last = text.rfind(marker);
    if (last == TextView::npos) return false;
    const size_t lineFeed = text.rfind(U'\n');
    return lineFeed == TextView::npos || last > lineFeed;
  }, ErrorForm::Module);
}

}  // namespace fendrake
