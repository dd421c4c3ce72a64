#pragma once
// Entries with unique text keys, kept in the order they were stored and
// found without regard to ASCII letter case, as OrderedKeyStore keeps them,
// but held side by side in blocks of a few hundred bytes: a store of a
// hundred thousand entries (a contents group of a large project) costs the
// entries themselves and a table of four-byte positions, not a list node
// per entry and a table of node pointers. The blocks are not one array
// because such a store grows while the pages are written: an array would
// be moved to a new, twice as large place at every doubling, and those
// places, larger than anything freed meanwhile, would each enlarge the
// heap. A removed entry leaves a gap that look-up and the order
// skip; the gaps are closed once they outnumber the entries.
//
// The same interface as OrderedKeyStore, with two differences: an entry
// found is valid only until the store next changes, and the store must not
// change while its order is being walked unless only by Put of new keys
// (an entry stored meanwhile is walked as well).
#include <cstddef>
#include <cstdint>
#include <deque>
#include <iterator>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/support/KeyStoreEntries.h"
#include "engine/support/NoCaseKeys.h"
#include "platform/Text.h"

namespace fendrake {

template <class T, class KeyOf = void, class KeyText = platform::Text>
class PackedKeyStore {
 public:
  using Entries = KeyStoreEntries<T, KeyOf, KeyText>;
  static constexpr bool kKeyInValue = Entries::kKeyInValue;
  using KeyView = typename Entries::KeyView;
  using HeldKeyEntry = typename Entries::HeldKeyEntry;
  using ValueKeyEntry = typename Entries::ValueKeyEntry;
  using Entry = typename Entries::Entry;

  // Walks the entries in order (kValues: their values alone), past the
  // gaps. It holds a position rather than an address, so a store that
  // grows while it is walked moves nothing under it.
  template <bool kValues>
  class Walker {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::conditional_t<kValues, T, Entry>;
    using difference_type = std::ptrdiff_t;
    using pointer = const value_type*;
    using reference = const value_type&;

    Walker() = default;
    Walker(const PackedKeyStore* store, size_t at) : store_(store), at_(store ? store->NextLive(at) : 0) {}
    reference operator*() const {
      if constexpr (kValues) {
        return store_->entries_[at_].value;
      } else {
        return store_->entries_[at_];
      }
    }
    pointer operator->() const { return &**this; }
    Walker& operator++() {
      at_ = store_->NextLive(at_ + 1);
      return *this;
    }
    Walker operator++(int) {
      Walker old = *this;
      ++*this;
      return old;
    }
    // The end is wherever the store ends when compared.
    bool operator==(const Walker& other) const { return Place() == other.Place(); }

   private:
    size_t Place() const { return !store_ || at_ >= store_->entries_.size() ? kNone : at_; }

    const PackedKeyStore* store_ = nullptr;
    size_t at_ = 0;
  };
  using const_iterator = Walker<false>;
  using ValueIterator = Walker<true>;

  PackedKeyStore() = default;
  PackedKeyStore(const PackedKeyStore&) = delete;
  PackedKeyStore& operator=(const PackedKeyStore&) = delete;

  size_t size() const { return entries_.size() - gaps_; }
  bool empty() const { return size() == 0; }
  const_iterator begin() const { return const_iterator(this, 0); }
  const_iterator end() const { return const_iterator(this, kNone); }
  ValueIterator ValuesBegin() const { return ValueIterator(this, 0); }
  ValueIterator ValuesEnd() const { return ValueIterator(this, kNone); }

  const Entry* Find(KeyView key) const {
    const size_t at = Locate(key, kNone);
    return at == kNone ? nullptr : &entries_[at];
  }

  // Stores under key (with KeyOf: the value's own key, not kept apart). A
  // taken key loses its old entry: the new one stands last in the order.
  void Put([[maybe_unused]] KeyText key, T value) {
    if constexpr (kKeyInValue) {
      entries_.push_back(Entry{std::move(value)});
    } else {
      entries_.push_back(Entry{std::move(key), std::move(value)});
    }
    try {
      if (!gap_.empty()) gap_.push_back(false);
      Index(entries_.size() - 1);
    } catch (...) {
      entries_.pop_back();
      gap_.resize(gap_.empty() ? 0 : entries_.size());
      throw;
    }
    CloseGapsIfMany();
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
    const size_t at = Locate(oldKey, kNone);
    if (at == kNone) return false;
    MarkGapsFrom();
    Unindex(at);
    try {
      change(entries_[at].value);
    } catch (...) {
      Index(at);
      throw;
    }
    if constexpr (!kKeyInValue) entries_[at].key = std::move(newKey);
    try {
      Index(at);
    } catch (...) {
      Drop(at);  // never leave an entry the index cannot find
      throw;
    }
    CloseGapsIfMany();
    return true;
  }

  bool Erase(KeyView key) {
    const size_t at = Locate(key, kNone);
    if (at == kNone) return false;
    MarkGapsFrom();
    Unindex(at);
    Drop(at);
    CloseGapsIfMany();
    return true;
  }

  void Clear() {
    std::deque<Entry>().swap(entries_);
    std::vector<uint32_t>().swap(slots_);
    std::vector<bool>().swap(gap_);
    gaps_ = 0;
  }

 private:
  static constexpr size_t kNone = static_cast<size_t>(-1);
  // Stores up to this size have no index.
  static constexpr size_t kSearchedInOrder = 8;

  static size_t Hash(KeyView key) { return NoCaseHash{}(key); }
  static bool Same(KeyView a, KeyView b) { return NoCaseEqual{}(a, b); }
  bool Indexed() const { return !slots_.empty(); }
  size_t Mask() const { return slots_.size() - 1; }
  bool IsGap(size_t at) const { return !gap_.empty() && gap_[at]; }
  KeyView KeyAt(size_t at) const { return entries_[at].Key(); }
  // The first entry at or after at; entries_.size() when there is none.
  size_t NextLive(size_t at) const {
    while (at < entries_.size() && IsGap(at)) ++at;
    return at;
  }

  // The entry under key, other than skip; kNone when there is none.
  size_t Locate(KeyView key, size_t skip) const {
    if (!Indexed()) {
      for (size_t at = 0; at < entries_.size(); ++at) {
        if (at != skip && !IsGap(at) && Same(KeyAt(at), key)) return at;
      }
      return kNone;
    }
    for (size_t slot = Hash(key) & Mask();; slot = (slot + 1) & Mask()) {
      if (slots_[slot] == 0) return kNone;
      const size_t at = slots_[slot] - 1;
      if (at != skip && Same(KeyAt(at), key)) return at;
    }
  }

  // The gap flags are made when the first entry is dropped: a store that
  // never loses one has none. Made before a change starts, so that the
  // change cannot fail halfway for want of them.
  void MarkGapsFrom() {
    if (gap_.empty()) gap_.assign(entries_.size(), false);
  }

  // Leaves a gap where the entry stood; the index must no longer hold it.
  void Drop(size_t at) {
    MarkGapsFrom();
    gap_[at] = true;
    entries_[at] = Entry{};
    ++gaps_;
  }

  // Makes the entry at at, already in the array, the one entry under its
  // key.
  void Index(size_t at) {
    if (!Indexed()) {
      const size_t old = Locate(KeyAt(at), at);
      if (old != kNone) Drop(old);
      if (size() > kSearchedInOrder) Rebuild();
      return;
    }
    const KeyView key = KeyAt(at);
    for (size_t slot = Hash(key) & Mask();; slot = (slot + 1) & Mask()) {
      if (slots_[slot] == 0) break;
      const size_t held = slots_[slot] - 1;
      if (Same(KeyAt(held), key)) {
        // The slot goes over to the new entry; the old one leaves a gap.
        slots_[slot] = static_cast<uint32_t>(at + 1);
        Drop(held);
        return;
      }
    }
    if (Entries::IndexFull(size(), slots_.size())) {
      Rebuild();
      return;
    }
    size_t slot = Hash(key) & Mask();
    while (slots_[slot] != 0) slot = (slot + 1) & Mask();
    slots_[slot] = static_cast<uint32_t>(at + 1);
  }

  // Takes the entry at at out of the index (it stays in the array): the
  // entries after it in its run move back so that every entry stays
  // reachable from its home slot.
  void Unindex(size_t at) {
    if (!Indexed()) return;
    size_t hole = Hash(KeyAt(at)) & Mask();
    while (slots_[hole] != at + 1) hole = (hole + 1) & Mask();
    for (size_t slot = (hole + 1) & Mask(); slots_[slot] != 0; slot = (slot + 1) & Mask()) {
      const size_t home = Hash(KeyAt(slots_[slot] - 1)) & Mask();
      // The entry may fill the hole unless its home lies after the hole,
      // up to where it stands (cyclically).
      const bool homeBetween = hole <= slot ? (hole < home && home <= slot) : (hole < home || home <= slot);
      if (homeBetween) continue;
      slots_[hole] = slots_[slot];
      hole = slot;
    }
    slots_[hole] = 0;
  }

  // A table holding every entry.
  void Rebuild() {
    const size_t size = Entries::IndexSize(this->size());
    std::vector<uint32_t> slots(size, 0);
    const size_t mask = size - 1;
    for (size_t at = 0; at < entries_.size(); ++at) {
      if (IsGap(at)) continue;
      size_t slot = Hash(KeyAt(at)) & mask;
      while (slots[slot] != 0) slot = (slot + 1) & mask;
      slots[slot] = static_cast<uint32_t>(at + 1);
    }
    slots_.swap(slots);
  }

  // Closes the gaps once they outnumber the entries: the entries move up
  // in order and the index is made anew.
  void CloseGapsIfMany() {
    if (gaps_ <= kSearchedInOrder || gaps_ <= size()) return;
    size_t to = 0;
    for (size_t at = 0; at < entries_.size(); ++at) {
      if (IsGap(at)) continue;
      if (to != at) entries_[to] = std::move(entries_[at]);
      ++to;
    }
    entries_.resize(to);
    std::vector<bool>().swap(gap_);
    gaps_ = 0;
    if (Indexed()) Rebuild();
  }

  std::deque<Entry> entries_;
  // Open addressing with linear probing: a slot holds an entry's position
  // plus one, 0 when empty. Empty while the store is searched in order.
  std::vector<uint32_t> slots_;
  // Which positions are gaps (empty until the first is left) and how many.
  std::vector<bool> gap_;
  size_t gaps_ = 0;
};

}  // namespace fendrake
