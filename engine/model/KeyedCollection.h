#pragma once
// The one keyed collection of the model. Every object kind's plural class
// (ViewDetails, TableDetails, TOCSections, ...) is a KeyedCollection over its
// member class with a policy that states where the kind departs from the
// common rules:
//
//   struct ViewDetailsPolicy : KeyedDefaults<ViewDetail> {
//     static constexpr bool kOwnerRetry = true;
//     static constexpr std::string_view kClassName = "ViewDetails";
//     static constexpr std::string_view kCopyOperation = "AddView";
//     static constexpr std::string_view kElementName = "View";
//   };
//   class ViewDetails : public KeyedCollection<ViewDetail, ViewDetailsPolicy> {};
//
// Common rules: the key of a name is the normalised name (hexadecimal when
// the collection is case sensitive), compared without regard to case; a
// second member under a taken key replaces the first and stands last; the
// running index counter only grows (also across RemoveAll); Item never
// fails (a miss gives a fresh member that is not stored); Add, Rename,
// Remove and the copy never pass a failure on.
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/model/ObjectKeys.h"
#include "engine/support/OrderedKeyStore.h"
#include "engine/support/PackedKeyStore.h"
#include "engine/model/SuspendedFailure.h"
#include "engine/model/modXMLHelper.h"
#include "engine/support/modErrorHandler.h"

namespace fendrake {

// How a store reads the key of a member that holds it as CollectionKey.
struct MemberCollectionKey {
  template <class MemberPtr>
  TextView operator()(const MemberPtr& member) const {
    return member->CollectionKey;
  }
};

// What a policy inherits; a policy redeclares what its kind changes.
template <class M>
struct KeyedDefaults {
  using MemberPtr = std::shared_ptr<M>;

  // A miss in Item with the retry looks up the name with "dbo." added or
  // taken away.
  static constexpr bool kOwnerRetry = false;
  // Members carry an int32_t IndexKey that Add sets from the counter.
  static constexpr bool kIndexed = true;
  // The case-sensitivity switch turns keys into their hexadecimal form.
  static constexpr bool kHexKeys = true;
  // Rename leaves the member where it stands in the order (members whose
  // order is a definition order); otherwise it moves to the end.
  static constexpr bool kRenameKeepsPlace = false;
  static constexpr std::string_view kClassName = "KeyedCollection";
  // Source of the log line when a copy fails.
  static constexpr std::string_view kCopyOperation = "AddCopy";
  // Element written per member by AsXML.
  static constexpr std::string_view kElementName = "Item";

  // The name part of the key, before any hexadecimal encoding.
  static Text NormaliseKey(TextView name) { return NormaliseName(name); }
  // Whether NormaliseKey would give the name back unchanged: a look-up of
  // such a name needs no copy of it. A policy with a NormaliseKey of its
  // own gives its own IsNormalKey as well.
  static bool IsNormalKey(TextView name) { return IsNormalName(name); }
  static MemberPtr NewMember() { return std::make_shared<M>(); }
  // Plain fields by value; shared_ptr sub-collections are shared.
  static MemberPtr Copy(const M& from) { return std::make_shared<M>(from); }
  // What Add and Rename set besides the common fields.
  static void OnAdd(M& member, const Text& normalisedName) { member.Name = normalisedName; }
  static void OnRename(M& member, const Text& normalisedName) { member.Name = normalisedName; }
  static void SetCollectionKey(M& member, const Text& key) { member.CollectionKey = key; }
  // The key a copy is stored under: the copied collection key, unchanged.
  static Text CopyKey(const M& copy, bool /*hexKeys*/) { return copy.CollectionKey; }
  // The key a stored member is stored under.
  static const auto& StoredKey(const M& member) { return member.CollectionKey; }
  // The store reads each member's key from its CollectionKey rather than
  // holding a copy of its own; a policy whose SetCollectionKey or CopyKey
  // keys members otherwise sets it false.
  static constexpr bool kKeyInMember = true;
  // How the store reads a member's key when kKeyInMember is set.
  using MemberKey = MemberCollectionKey;
  // The text the store holds and compares keys in: four-byte text, or
  // UTF-8 (std::string) for a kind whose members hold their texts so.
  // Names are given as text either way.
  using StoreKeyText = Text;
  // The members are held side by side (PackedKeyStore) rather than one
  // list node each: for a kind of which one collection holds a great many
  // members and is not changed while it is walked (the contents lists).
  static constexpr bool kPackedStore = false;
};

template <class Member, class Policy>
class KeyedCollection {
 public:
  using MemberPtr = std::shared_ptr<Member>;
  using StoreKey = typename Policy::StoreKeyText;
  using StoreKeyOf = std::conditional_t<Policy::kKeyInMember, typename Policy::MemberKey, void>;
  using Store = std::conditional_t<Policy::kPackedStore, PackedKeyStore<MemberPtr, StoreKeyOf, StoreKey>,
                                   OrderedKeyStore<MemberPtr, StoreKeyOf, StoreKey>>;

  // Enumerates the members in stored order.
  using const_iterator = typename Store::ValueIterator;

  KeyedCollection() = default;
  KeyedCollection(const KeyedCollection&) = delete;
  KeyedCollection& operator=(const KeyedCollection&) = delete;
  virtual ~KeyedCollection() = default;

  const_iterator begin() const { return store_.ValuesBegin(); }
  const_iterator end() const { return store_.ValuesEnd(); }
  std::vector<MemberPtr> Members() const { return {begin(), end()}; }

  int32_t Count() const { return static_cast<int32_t>(store_.size()); }
  bool ContentsChanged() const { return contentsChanged_; }
  // Grows with every change to the members: a reader that keeps something
  // made from them (a sorted order) sees whether it still holds.
  uint64_t Changes() const { return changes_; }
  bool CaseSensitive() const { return caseSensitive_; }
  // Keys already stored are not converted: set it before adding.
  void SetCaseSensitive(bool value) { caseSensitive_ = value; }
  // The last index number handed out (0 before the first Add).
  int32_t IndexCounter() const { return counter_; }

  // The store key of a name as a caller gives it.
  Text KeyOf(TextView name) const { return KeyOfName(Policy::NormaliseKey(name), HexKeys()); }

  MemberPtr Add(TextView name, TextView description = {}) {
    return AddWith(name, [&](Member& member, const Text& normalised) {
      member.Description = NormaliseDescription(description);
      Policy::OnAdd(member, normalised);
    });
  }

  // Add with the kind's own initialisation: init(member, normalisedName)
  // runs after CollectionKey is set and before the member is stored.
  template <class Init>
  MemberPtr AddWith(TextView name, Init&& init) {
    if constexpr (Policy::kIndexed) ++counter_;
    MemberPtr member = Policy::NewMember();
    try {
      const Text normalised = Policy::NormaliseKey(name);
      const Text key = KeyOfName(normalised, HexKeys());
      Policy::SetCollectionKey(*member, key);
      init(*member, normalised);
      if constexpr (Policy::kIndexed) member->IndexKey = counter_;
      store_.Put(AsStoreKey(key), member);
    } catch (...) {
      // Failures are suspended: logged, and the caller gets the member,
      // unstored.
      LogSuspendedFailure(Policy::kClassName);
    }
    Changed();
    return member;
  }

  // The copy operation (AddView, AddTable, ...): stored under the copied
  // CollectionKey, keeping IndexKey; sub-collections are shared.
  MemberPtr AddCopy(const MemberPtr& from) {
    if (!from) return Policy::NewMember();
    MemberPtr copy;
    try {
      copy = Policy::Copy(*from);
      ++changes_;
      store_.Put(AsStoreKey(Policy::CopyKey(*copy, HexKeys())), copy);
    } catch (...) {
      LogSuspendedFailure(Policy::kCopyOperation);
      if (!copy) copy = Policy::NewMember();
    }
    return copy;
  }

  // nullptr on a miss. recurse asks for the owner retry where the kind has it.
  MemberPtr Find(TextView name, bool recurse = false) const {
    const auto* entry = FindEntry(name, recurse);
    return entry ? entry->value : nullptr;
  }
  // Never fails: a miss gives a new member that is not stored.
  MemberPtr Item(TextView name, bool recurse = false) const {
    MemberPtr found = Find(name, recurse);
    return found ? found : Policy::NewMember();
  }
  bool Exists(TextView name, bool recurse = false) const { return FindEntry(name, recurse) != nullptr; }

  void Remove(TextView name) {
    store_.Erase(AsStoreKey(KeyOf(name)));
    Changed();
  }
  // Removes a member under the key it is stored by; its name need not be
  // that key (system messages are keyed by number).
  void RemoveMember(const Member& member) {
    store_.Erase(Policy::StoredKey(member));
    Changed();
  }
  // The counter is not reset: numbers are never reused.
  void RemoveAll() {
    ++changes_;
    store_.Clear();
  }

  // Moves the member found for oldName (with the retry) to the key of
  // newName; it keeps its IndexKey and replaces whatever held that key.
  void Rename(TextView oldName, TextView newName) {
    try {
      const auto* found = FindEntry(oldName, true);
      if (!found) return;
      MemberPtr member = found->value;
      const StoreKey oldKey(found->Key());
      const Text normalised = Policy::NormaliseKey(newName);
      const Text key = KeyOfName(normalised, HexKeys());
      // The member takes its new key while out of the store's index: the
      // store may read the key from the member.
      const auto rename = [&] {
        Policy::SetCollectionKey(*member, key);
        Policy::OnRename(*member, normalised);
      };
      // Removed under the key it was found by: after an owner retry the
      // caller's name is not that key.
      Changed();
      if constexpr (Policy::kRenameKeepsPlace) {
        store_.Rekey(oldKey, AsStoreKey(key), [&](MemberPtr&) { rename(); });
      } else {
        store_.Erase(oldKey);
        rename();
        store_.Put(AsStoreKey(key), member);
      }
    } catch (...) {
      // Failures are suspended.
    }
  }

  // One element per member, in stored order, each written by the member's
  // AsXML(element).
  void AsXML(const XmlNode& parent) const { AsXML(parent, Policy::kElementName); }
  void AsXML(const XmlNode& parent, std::string_view elementName) const {
    for (const auto& member : *this) MemberAsXML(*member, parent, elementName);
  }
  // The element AsXML writes for one member, appended to parent: the XML
  // document writes each object's element on its own.
  void MemberAsXML(const Member& member, const XmlNode& parent) const {
    MemberAsXML(member, parent, Policy::kElementName);
  }
  void MemberAsXML(const Member& member, const XmlNode& parent, std::string_view elementName) const {
    Guarded(Policy::kClassName, "AsXML", [&] { member.AsXML(AddElement(parent, platform::T(elementName))); });
  }

 protected:
  // An Add that keeps nothing still uses up its number and counts as a change.
  void CountUnstoredAdd() {
    if constexpr (Policy::kIndexed) ++counter_;
    Changed();
  }
  bool HexKeys() const { return caseSensitive_ && Policy::kHexKeys; }
  // Stores the member itself under key, as AddCopy stores its copy: for a
  // member that its maker lets go of, which a copy would only duplicate.
  void PutOwned(Text key, MemberPtr member) {
    ++changes_;
    store_.Put(AsStoreKey(std::move(key)), std::move(member));
  }
  void Changed() {
    contentsChanged_ = true;
    ++changes_;
  }
  Store& RawStore() { return store_; }
  const Store& RawStore() const { return store_; }

  const typename Store::Entry* FindEntry(TextView name, bool recurse) const {
    if (const auto* entry = FindKeyOf(name)) return entry;
    if (recurse && Policy::kOwnerRetry) return FindKeyOf(OwnerRetryName(name));
    return nullptr;
  }
  // Pages look up each name many times (every group for every page): a
  // name that is its own key is looked up as it stands.
  const typename Store::Entry* FindKeyOf(TextView name) const {
    if (!HexKeys() && Policy::IsNormalKey(name)) {
      if constexpr (kNarrowKeys) {
        return store_.Find(platform::ToUtf8(name));
      } else {
        return store_.Find(name);
      }
    }
    return store_.Find(AsStoreKey(KeyOf(name)));
  }

  static constexpr bool kNarrowKeys = std::is_same_v<StoreKey, std::string>;
  // A key as the store holds it: a store of text takes the key itself.
  static decltype(auto) AsStoreKey(const Text& key) {
    if constexpr (kNarrowKeys) {
      return platform::ToUtf8(key);
    } else {
      return (key);
    }
  }
  static decltype(auto) AsStoreKey(Text&& key) {
    if constexpr (kNarrowKeys) {
      return platform::ToUtf8(key);
    } else {
      return std::move(key);
    }
  }

 private:
  Store store_;
  int32_t counter_ = 0;
  bool caseSensitive_ = false;
  bool contentsChanged_ = false;
  uint64_t changes_ = 0;
};

}  // namespace fendrake
