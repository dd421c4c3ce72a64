#pragma once
// The list of a called object (procedure or function) that records its
// callers of one kind.
#include <cstdint>

#include "engine/model/CodeObject.h"
#include "engine/model/LinkDetails.h"

namespace fendrake {

// None for a kind of caller that the called object does not list.
LinkDetails* CallerList(CodeObject& called, int32_t callerType);

}  // namespace fendrake
