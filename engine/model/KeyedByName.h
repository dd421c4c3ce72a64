#pragma once
// The policy base of a kind whose members are most often stored under
// their own name (a list that ignores case): the name is then held once
// and CollectionKey stays empty; only a key of another form (hexadecimal)
// is held apart. The store reads the key from the member, so nothing
// changes a stored member's name but Rename. kName points at the member's
// name field.
#include <memory>

#include "engine/model/KeyedCollection.h"

namespace fendrake {

template <class M, auto kName>
struct KeyedByName : KeyedDefaults<M> {
  using MemberPtr = std::shared_ptr<M>;

  static const Text& StoredKey(const M& member) {
    return member.CollectionKey.empty() ? member.*kName : member.CollectionKey;
  }
  struct MemberKey {
    TextView operator()(const MemberPtr& member) const { return StoredKey(*member); }
  };
  static Text CopyKey(const M& copy, bool /*hexKeys*/) { return StoredKey(copy); }
  // Add and Rename name the member; a key equal to the name is let go.
  static void OnAdd(M& member, const Text& normalisedName) { Name(member, normalisedName); }
  static void OnRename(M& member, const Text& normalisedName) { Name(member, normalisedName); }
  static void Name(M& member, const Text& normalisedName) {
    member.*kName = normalisedName;
    if (member.CollectionKey == member.*kName) Text().swap(member.CollectionKey);
  }
};

}  // namespace fendrake
