#pragma once
// The run model holds one slot per object kind; a kind's collection is made
// when its first object is, so a slot may still be empty when the output
// stage asks it. An empty slot holds nothing.
#include <memory>

#include "platform/Text.h"

namespace fendrake {

// The member for the name under the collection's own key rules (owner
// retry included), or null.
template <class List>
auto FindIn(const std::shared_ptr<List>& list, platform::TextView name) -> decltype(list->Find(name, true)) {
  if (!list) return nullptr;
  return list->Find(name, true);
}

template <class List>
auto FindIn(const List* list, platform::TextView name) -> decltype(list->Find(name, true)) {
  if (!list) return nullptr;
  return list->Find(name, true);
}

}  // namespace fendrake
