#pragma once
// Views; here the common table expressions inside an object's code.
// Only what the objects that hold such a list need so far: it can be held,
// shared by copies and counted.
#include <cstdint>
#include <memory>

namespace fendrake {

class ViewDetails {
 public:
  int32_t Count() const { return 0; }
};

using ViewDetailsPtr = std::shared_ptr<ViewDetails>;

}  // namespace fendrake
