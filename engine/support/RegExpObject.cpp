#include "engine/support/RegExpObject.h"

#include "platform/RegExpCalls.h"

namespace fendrake {

RegExpMatches ExecutePattern(TextView pattern, TextView text, bool global, bool ignoreCase) {
  return platform::ExecuteRegExp(pattern, text, global, ignoreCase);
}

bool TestPattern(TextView pattern, TextView text, bool ignoreCase) {
  return platform::TestRegExp(pattern, text, ignoreCase);
}

Text ReplacePattern(TextView pattern, TextView text, TextView replacement, bool global, bool ignoreCase) {
  return RegExp(pattern, global, ignoreCase).Replace(text, replacement);
}

void RegisterRegExp(platform::ProgIdFactory& factory) {
  factory.Register<RegExp>(kRegExpProgId, [] { return std::make_shared<RegExp>(); });
}

}  // namespace fendrake
