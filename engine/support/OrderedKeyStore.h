#pragma once
// Entries with unique text keys, kept in the order they were stored and
// found without regard to ASCII letter case: a list for the order and, once
// the store holds more than a few entries, a hash index from the key to the
// list node, so look-up, store and removal are O(1). A project holds tens of
// thousands of stores of one or two entries (an object's parameters, the
// tables it reads, a contents group): those are searched in order and cost
// no index at all; a large store's index is one flat table of list positions
// rather than a node per key.
//
// With KeyOf, an entry's key is read from its value (KeyOf{}(value) gives a
// view of it) instead of being held a second time: the value must keep that
// key unchanged while it is stored, and change it only through Rekey.
//
// Keys are four-byte text unless KeyText says otherwise: a store of UTF-8
// keys (std::string) finds and compares them as the same rule finds and
// compares the texts they encode.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <list>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/support/KeyStoreEntries.h"
#include "engine/support/NoCaseKeys.h"
#include "platform/Text.h"

namespace fendrake {

template <class T, class KeyOf = void, class KeyText = platform::Text>
class OrderedKeyStore {
 public:
  using Entries = KeyStoreEntries<T, KeyOf, KeyText>;
  static constexpr bool kKeyInValue = Entries::kKeyInValue;
  using KeyView = typename Entries::KeyView;
  using HeldKeyEntry = typename Entries::HeldKeyEntry;
  using ValueKeyEntry = typename Entries::ValueKeyEntry;
  using Entry = typename Entries::Entry;
  using List = std::list<Entry>;
  using const_iterator = typename List::const_iterator;

  // The stored values in order (the keys left out).
  class ValueIterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = const T*;
    using reference = const T&;

    ValueIterator() = default;
    explicit ValueIterator(const_iterator it) : it_(it) {}
    reference operator*() const { return it_->value; }
    pointer operator->() const { return &it_->value; }
    ValueIterator& operator++() {
      ++it_;
      return *this;
    }
    ValueIterator operator++(int) {
      ValueIterator old = *this;
      ++it_;
      return old;
    }
    bool operator==(const ValueIterator& other) const { return it_ == other.it_; }

   private:
    const_iterator it_;
  };

  OrderedKeyStore() = default;
  // The index points into the list's nodes: not copyable.
  OrderedKeyStore(const OrderedKeyStore&) = delete;
  OrderedKeyStore& operator=(const OrderedKeyStore&) = delete;

  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }
  ValueIterator ValuesBegin() const { return ValueIterator(entries_.begin()); }
  ValueIterator ValuesEnd() const { return ValueIterator(entries_.end()); }

  const Entry* Find(KeyView key) const {
    auto hit = Locate(key, entries_.end());
    return hit == entries_.end() ? nullptr : &*hit;
  }

  // Stores under key (with KeyOf: the value's own key, not kept apart). A
  // taken key loses its old entry: the new one stands last in the order.
  void Put([[maybe_unused]] KeyText key, T value) {
    if constexpr (kKeyInValue) {
      entries_.push_back(Entry{std::move(value)});
    } else {
      entries_.push_back(Entry{std::move(key), std::move(value)});
    }
    auto node = std::prev(entries_.end());
    try {
      Index(node);
    } catch (...) {
      entries_.pop_back();
      throw;
    }
  }

  // Gives the entry under oldKey the key newKey where it stands in the
  // order; another entry under newKey is dropped. False when oldKey is not
  // stored. change(value) runs between: with KeyOf it is what gives the
  // value its new key.
  bool Rekey(KeyView oldKey, KeyText newKey) {
    return Rekey(oldKey, std::move(newKey), [](T&) {});
  }
  template <class Change>
  bool Rekey(KeyView oldKey, [[maybe_unused]] KeyText newKey, Change&& change) {
    auto node = Locate(oldKey, entries_.end());
    if (node == entries_.end()) return false;
    Unindex(node);
    try {
      change(node->value);
    } catch (...) {
      Index(node);
      throw;
    }
    if constexpr (!kKeyInValue) node->key = std::move(newKey);
    try {
      Index(node);
    } catch (...) {
      entries_.erase(node);  // never leave an entry the index cannot find
      throw;
    }
    return true;
  }

  bool Erase(KeyView key) {
    auto node = Locate(key, entries_.end());
    if (node == entries_.end()) return false;
    Unindex(node);
    entries_.erase(node);
    return true;
  }

  void Clear() {
    std::vector<Node>().swap(slots_);
    entries_.clear();
  }

 private:
  using Node = typename List::iterator;
  // Stores up to this size have no index.
  static constexpr size_t kSearchedInOrder = 8;

  static size_t Hash(KeyView key) { return NoCaseHash{}(key); }
  static bool Same(KeyView a, KeyView b) { return NoCaseEqual{}(a, b); }
  bool Indexed() const { return !slots_.empty(); }
  size_t Mask() const { return slots_.size() - 1; }
  Node Empty() const { return const_cast<List&>(entries_).end(); }

  // The node under key, other than skip; entries_.end() when there is none.
  Node Locate(KeyView key, typename List::const_iterator skip) const {
    List& entries = const_cast<List&>(entries_);
    if (!Indexed()) {
      for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (it != skip && Same(it->Key(), key)) return it;
      }
      return entries.end();
    }
    for (size_t at = Hash(key) & Mask();; at = (at + 1) & Mask()) {
      const Node node = slots_[at];
      if (node == Empty()) return entries.end();
      if (node != skip && Same(node->Key(), key)) return node;
    }
  }

  // Makes node, already in the list, the one entry under its key.
  void Index(Node node) {
    if (!Indexed()) {
      const Node old = Locate(node->Key(), node);
      if (old != entries_.end()) entries_.erase(old);
      if (entries_.size() > kSearchedInOrder) Rebuild(entries_.size());
      return;
    }
    for (size_t at = Hash(node->Key()) & Mask();; at = (at + 1) & Mask()) {
      const Node held = slots_[at];
      if (held == Empty()) break;
      if (Same(held->Key(), node->Key())) {
        // The slot goes over to the new node; the old one leaves the list.
        slots_[at] = node;
        entries_.erase(held);
        return;
      }
    }
    if (Entries::IndexFull(entries_.size(), slots_.size())) {
      Rebuild(entries_.size());
      return;
    }
    size_t at = Hash(node->Key()) & Mask();
    while (slots_[at] != Empty()) at = (at + 1) & Mask();
    slots_[at] = node;
  }

  // Takes node out of the index (it stays in the list): the entries after
  // it in its run move back so that every entry stays reachable from its
  // home slot.
  void Unindex(Node node) {
    if (!Indexed()) return;
    size_t hole = Hash(node->Key()) & Mask();
    while (slots_[hole] != node) hole = (hole + 1) & Mask();
    for (size_t at = (hole + 1) & Mask(); slots_[at] != Empty(); at = (at + 1) & Mask()) {
      const size_t home = Hash(slots_[at]->Key()) & Mask();
      // The entry may fill the hole unless its home lies after the hole,
      // up to where it stands (cyclically).
      const bool homeBetween = hole <= at ? (hole < home && home <= at) : (hole < home || home <= at);
      if (homeBetween) continue;
      slots_[hole] = slots_[at];
      hole = at;
    }
    slots_[hole] = Empty();
  }

  // A table holding every list node.
  void Rebuild(size_t count) {
    const size_t size = Entries::IndexSize(count);
    std::vector<Node> slots(size, Empty());
    const size_t mask = size - 1;
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      size_t at = Hash(it->Key()) & mask;
      while (slots[at] != Empty()) at = (at + 1) & mask;
      slots[at] = it;
    }
    slots_.swap(slots);
  }

  List entries_;
  // Open addressing with linear probing; an empty slot holds the list's
  // end. Empty while the store is searched in order.
  std::vector<Node> slots_;
};

}  // namespace fendrake
