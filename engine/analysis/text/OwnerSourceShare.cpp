#include "engine/analysis/text/OwnerSourceShare.h"

namespace fendrake {

std::shared_ptr<const platform::Text> SharedOwnerText(platform::TextView source) {
  // Only a weak hold: the copy lives as long as the objects that carry it.
  thread_local std::weak_ptr<const platform::Text> last;
  if (std::shared_ptr<const platform::Text> held = last.lock(); held && *held == source) return held;
  auto made = std::make_shared<const platform::Text>(source);
  last = made;
  return made;
}

}  // namespace fendrake
