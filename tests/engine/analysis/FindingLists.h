#pragma once
// The lists a findings table compares, as plain strings in their order.
#include <string>
#include <vector>

#include "engine/model/LinkDetails.h"
#include "platform/Text.h"

namespace fendrake::testing {

using Strings = std::vector<std::string>;

inline Strings Names(const LinkDetails& list) {
  Strings names;
  for (const LinkDetailPtr& link : list.Members()) names.push_back(platform::ToUtf8(link->ObjectName));
  return names;
}

// Any list with items in order: the engine's general lists and result columns.
template <class List>
Strings Keys(const List& list) {
  Strings keys;
  for (const auto& item : list.Items()) keys.push_back(platform::ToUtf8(item->Key));
  return keys;
}

inline std::string Joined(const Strings& parts) {
  std::string joined;
  for (const std::string& part : parts) joined += (joined.empty() ? "" : "|") + part;
  return joined;
}

}  // namespace fendrake::testing
