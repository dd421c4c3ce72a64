#include "engine/analysis/text/CallArguments.h"

#include "engine/support/Expressions.h"
#include "engine/support/Masking.h"
#include "engine/support/QuotedValues.h"
#include "engine/support/ScanText.h"

namespace fendrake {

namespace {

bool IsQuote(char32_t c) { return c == U'\'' || c == U'"'; }

Text Unmasked(TextView text) {
  Text out = UnmaskText(text);
  UnmaskLetters(out);
  return out;
}

// Reads the cursor's head expression, moves the cursor past it and the
// blanks after it, and returns it trimmed.
class ArgumentCursor {
 public:
  ArgumentCursor(TextView text, TextView label) : text_(text), label_(label) { SkipBlanksHere(); }

  bool AtEnd() const { return at_ >= text_.size(); }
  size_t Position() const { return at_; }
  char32_t Head() const { return AtEnd() ? U'\0' : text_[at_]; }

  Text NextExpression() {
    const TextView rest = text_.substr(at_);
    const size_t length = GetExpressionLength(rest, label_);
    // The scanner always takes at least one character of a text that is
    // not empty, but the walk must end whatever it answers.
    const size_t taken = length == 0 ? 0 : std::min(length, rest.size());
    at_ += taken;
    Text value(TrimView(rest.substr(0, taken)));
    SkipBlanksHere();
    return value;
  }

  // Takes the character at the head and the blanks after it.
  void Skip() {
    ++at_;
    SkipBlanksHere();
  }

 private:
  void SkipBlanksHere() { at_ += CountBlanks(text_.substr(std::min(at_, text_.size()))); }

  TextView text_;
  TextView label_;
  size_t at_ = 0;
};

// A trailing comma that the scanner took with the value.
bool TakeTrailingComma(Text& value) {
  if (!EndsWith(value, U',')) return false;
  value.pop_back();
  value = Text(TrimView(value));
  return true;
}

Text LowerParameterName(TextView name) {
  TextView bare = TrimView(name);
  if (StartsWith(bare, U'@')) bare.remove_prefix(1);
  return platform::LowerAscii(bare);
}

}  // namespace

CallArguments CallArguments::Read(TextView text, TextView label, size_t maxCount) {
  CallArguments result;
  ArgumentCursor cursor(text, label);
  bool more = !cursor.AtEnd();
  while (more && result.arguments_.size() < maxCount) {
    CallArgument argument;
    argument.Value = cursor.NextExpression();
    if (argument.Value.empty()) break;
    if (cursor.Head() == U'=' && StartsWith(argument.Value, U'@')) {
      argument.Name = LowerParameterName(argument.Value);
      cursor.Skip();
      argument.Value = cursor.NextExpression();
    }
    more = false;
    if (EndsWith(argument.Value, U';')) {
      // The statement ends with this value.
      argument.Value = Text(TrimView(TextView(argument.Value).substr(0, argument.Value.size() - 1)));
    } else if (TakeTrailingComma(argument.Value)) {
      more = true;
    } else if (cursor.Head() == U',') {
      cursor.Skip();
      more = true;
    }
    argument.FollowedByComma = more;
    result.arguments_.push_back(std::move(argument));
    result.consumed_ = cursor.Position();
  }
  return result;
}

const CallArgument* CallArguments::Find(size_t position, TextView name) const {
  const Text wanted = LowerParameterName(name);
  for (const CallArgument& argument : arguments_) {
    if (!argument.Name.empty() && argument.Name == wanted) return &argument;
  }
  for (size_t i = 0; i <= position && i < arguments_.size(); ++i) {
    if (!arguments_[i].Name.empty()) return nullptr;
  }
  return position < arguments_.size() ? &arguments_[position] : nullptr;
}

Text CallArguments::Value(size_t position, TextView name) const {
  const CallArgument* argument = Find(position, name);
  return argument ? argument->Value : Text();
}

namespace {

// The value without the statement's ";" and an N before its quote.
TextView LiteralCandidate(TextView value) {
  TextView text = TrimView(value);
  if (EndsWith(text, U';')) text = TrimView(text.substr(0, text.size() - 1));
  if (text.size() > 1 && (text[0] == U'N' || text[0] == U'n') && IsQuote(text[1])) text.remove_prefix(1);
  return text;
}

}  // namespace

bool IsSingleLiteral(TextView value) { return IsOneQuotedUnit(LiteralCandidate(value)); }

Text LiteralValue(TextView value) {
  const TextView text = LiteralCandidate(value);
  return Unmasked(IsOneQuotedUnit(text) ? QuotedUnitValue(text) : Text(text));
}

}  // namespace fendrake
