#pragma once
// The regular-expression object's searches for a pattern held elsewhere:
// a constant pattern is not copied into an object for one search. Same
// semantics, cache and limit handling as RegExp::Execute and RegExp::Test.
#include "platform/RegExp.h"

namespace platform {

RegExpMatches ExecuteRegExp(TextView pattern, TextView subject, bool global, bool ignoreCase);
bool TestRegExp(TextView pattern, TextView subject, bool ignoreCase);

}  // namespace platform
