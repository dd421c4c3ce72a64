#pragma once
// Permissions granted or denied on an object.
// Only what the objects that hold such a list need so far: it can be held,
// shared by copies, counted and written (empty).
#include <cstdint>
#include <memory>

#include "platform/XmlNode.h"

namespace fendrake {

class Permissions {
 public:
  int32_t Count() const { return 0; }
  void AsXML(const platform::XmlNode&) const {}
};

using PermissionsPtr = std::shared_ptr<Permissions>;

}  // namespace fendrake
