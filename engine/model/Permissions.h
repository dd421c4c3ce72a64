#pragma once
// Permissions granted or denied on an object.
// Only what the objects that hold such a list need so far: it can be held,
// shared by copies and counted.
#include <cstdint>
#include <memory>

namespace fendrake {

class Permissions {
 public:
  int32_t Count() const { return 0; }
};

using PermissionsPtr = std::shared_ptr<Permissions>;

}  // namespace fendrake
