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

std::shared_ptr<XMLHelperContext> InstallXMLContext(std::shared_ptr<XMLHelperContext> context) {
  auto previous = std::move(Slot());
  Slot() = std::move(context);
  return previous;
}

void ResetXMLContext() { Slot() = std::make_shared<XMLHelperContext>(); }

}  // namespace fendrake
