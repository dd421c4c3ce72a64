#pragma once
// What each definition of a batch that holds several (views, triggers)
// shows as its source.
#include <vector>

#include "platform/Text.h"

namespace fendrake {

using platform::Text;
using platform::TextView;

// Each definition's own text, from where definitionPattern matches to the
// next match, when the batch as written holds as many definitions as the
// code (the first one keeps what precedes it); else the whole batch for
// each. A batch of many definitions thus keeps one copy of its text, not
// one per definition.
std::vector<TextView> SourcesOfDefinitions(TextView source, TextView definitionPattern, size_t count);

}  // namespace fendrake
