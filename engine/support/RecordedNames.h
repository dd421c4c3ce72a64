#pragma once
// Names (paths, file names) in the order they were first recorded, each
// once; a repeat is found without walking the list, which grows with the
// number of pages a run writes.
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/Text.h"

namespace fendrake {

class RecordedNames {
 public:
  // False when the name is recorded already.
  bool Add(platform::Text name) {
    if (!seen_.insert(name).second) return false;
    items_.push_back(std::move(name));
    return true;
  }
  const std::vector<platform::Text>& Items() const { return items_; }

 private:
  std::vector<platform::Text> items_;
  std::unordered_set<platform::Text> seen_;
};

}  // namespace fendrake
