#include "engine/run/ColourLists.h"

#include <memory>

namespace fendrake {

Attributes& ColourLists::List(ColourList which) {
  auto& slot = lists_.at(static_cast<size_t>(which));
  if (!slot) slot = std::make_shared<Attributes>();
  return *slot;
}

}  // namespace fendrake
