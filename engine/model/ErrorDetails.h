#pragma once
// The errors an object raises.
// Only what the objects that hold such a list need so far: it can be held,
// shared by copies and counted.
#include <cstdint>
#include <memory>

namespace fendrake {

class ErrorDetails {
 public:
  int32_t Count() const { return 0; }
};

using ErrorDetailsPtr = std::shared_ptr<ErrorDetails>;

}  // namespace fendrake
