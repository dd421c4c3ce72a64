/*
 * Keeps the current context in a function-local static; a reset replaces the object, so a
 * reference obtained before it must not be used afterwards.
 */
#include "engine/model/XMLHelperContext.h"

namespace fendrake {

namespace {
std::shared_ptr<XMLHelperContext>& Slot() {
  static std::shared_ptr<XMLHelperContext> current;
  return current;
}
}  // namespace

XMLHelperContext& CurrentXMLContext() {
  auto& slot = Slot();
  if (!slot) slot = std::make_shared<XMLHelperContext>();
  return *slot;
}

void ResetXMLContext() { Slot() = std::make_shared<XMLHelperContext>(); }

}  // namespace fendrake
