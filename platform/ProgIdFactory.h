#pragma once
// Objects created by ProgID, as COM clients do: a name maps to a function
// that makes the object. ProgIDs compare without regard to case. A factory
// is an ordinary object: the platform library is linked into each
// deliverable separately, so a host fills its own factory (for example with
// the registrations a library offers) instead of relying on a global one.
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>

#include "platform/Text.h"

namespace platform {

class ProgIdFactory {
 public:
  template <class T>
  void Register(TextView progId, std::function<std::shared_ptr<T>()> make) {
    creators_.insert_or_assign(
        LowerAscii(progId),
        Creator{std::type_index(typeid(T)), [make = std::move(make)] { return std::shared_ptr<void>(make()); }});
  }

  // The new object, or nullptr when the ProgID is unknown or names an
  // object of another type.
  template <class T>
  std::shared_ptr<T> Create(TextView progId) const {
    const auto hit = creators_.find(LowerAscii(progId));
    if (hit == creators_.end() || hit->second.type != std::type_index(typeid(T))) return nullptr;
    return std::static_pointer_cast<T>(hit->second.make());
  }

  bool Knows(TextView progId) const { return creators_.count(LowerAscii(progId)) != 0; }

 private:
  struct Creator {
    std::type_index type;
    std::function<std::shared_ptr<void>()> make;
  };
  std::unordered_map<Text, Creator> creators_;
};

}  // namespace platform
