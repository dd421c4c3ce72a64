#pragma once
// The arguments of a call to a system procedure (sp_rename, sp_addmessage,
// sp_addtype, sp_addextendedproperty ...), each given by position or as
// "@name = value". The readers of those calls take a value by its position
// or by its parameter name alike.
#include <cstddef>
#include <vector>

#include "platform/Text.h"

namespace fendrake {

using platform::Text;
using platform::TextView;

struct CallArgument {
  // The parameter name without its "@", lower-cased; empty for an argument
  // given by position.
  Text Name;
  // The value as written: one expression, quotes and N prefix kept.
  Text Value;
  // A comma followed it, so the call goes on after it.
  bool FollowedByComma = false;
};

class CallArguments {
 public:
  // Reads the arguments at the head of text (what follows the procedure's
  // name). Each value is one expression; an "=" after it makes it the
  // parameter name and the value follows the "="; a comma after the value
  // (or ending it) means another argument follows, and anything else ends
  // the call, so the next statement is never read as an argument. A ";"
  // after a value ends the call too. label names the call in the scanner's
  // log lines; at most maxCount arguments are read.
  static CallArguments Read(TextView text, TextView label, size_t maxCount);

  size_t Count() const { return arguments_.size(); }
  const CallArgument& operator[](size_t index) const { return arguments_[index]; }

  // The argument given as "@name", else the one at position (from 0) when
  // it and every argument before it are positional; null when neither.
  const CallArgument* Find(size_t position, TextView name) const;
  // Its value as written, or "".
  Text Value(size_t position, TextView name) const;

  // Characters of the text that the arguments took (the call ends there).
  size_t Consumed() const { return consumed_; }

 private:
  std::vector<CallArgument> arguments_;
  size_t consumed_ = 0;
};

// The value is one quoted literal from end to end (an N before it allowed).
bool IsSingleLiteral(TextView value);

// The text of a literal argument: an N before the opening quote dropped,
// the quotes around it dropped and its doubled quotes undone, masked
// characters restored. A value that is not one quoted literal (a number,
// a variable, an expression) comes back trimmed and unmasked. A ";" that
// ends the statement is not part of the value; the literal's text is
// trimmed.
Text LiteralValue(TextView value);

}  // namespace fendrake
