#pragma once
// Columns and parameters name the page of their user-defined type. The
// run's one shared type collection is held above the model, by the engine
// context; the model asks it through this look-up, which the holder of the
// collection sets (and clears when it lets the collection go).
#include <functional>

#include "platform/Text.h"

namespace fendrake {

// The page key of the type of that name (found with the "dbo." retry), or
// "" when the run documents no such type.
using UDTPageKeyLookup = std::function<platform::Text(platform::TextView typeName)>;

void SetSharedUDTLookup(UDTPageKeyLookup lookup);
// "" while no look-up is set.
platform::Text SharedUDTPageKey(platform::TextView typeName);

}  // namespace fendrake
