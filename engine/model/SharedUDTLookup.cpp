/*
 * Keeps one process-wide look-up, replaced by the setter and called by SharedUDTPageKey.
 */
#include "engine/model/SharedUDTLookup.h"

#include <utility>

namespace fendrake {

namespace {
UDTPageKeyLookup& Lookup() {
  static UDTPageKeyLookup lookup;
  return lookup;
}
}  // namespace

void SetSharedUDTLookup(UDTPageKeyLookup lookup) { Lookup() = std::move(lookup); }

platform::Text SharedUDTPageKey(platform::TextView typeName) {
  const UDTPageKeyLookup& lookup = Lookup();
  // Calling an empty std::function throws bad_function_call, hence the test.
  return lookup ? lookup(typeName) : platform::Text();
}

}  // namespace fendrake
