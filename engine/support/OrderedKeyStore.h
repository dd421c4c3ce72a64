#pragma once
// Entries with unique text keys, kept in the order they were stored and
// found without regard to ASCII letter case: a list for the order and a hash
// index from the folded key to the list node, so look-up, store and removal
// are O(1).
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <list>
#include <unordered_map>

#include "platform/Text.h"

namespace fendrake {

// Hash and equality that ignore ASCII letter case, so the index needs no
// folded copy of each key.
struct NoCaseHash {
  using is_transparent = void;
  size_t operator()(platform::TextView key) const noexcept {
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (char32_t c : key) {
      h ^= static_cast<uint64_t>(platform::AsciiLower(c));
      h *= 1099511628211ull;
    }
    return static_cast<size_t>(h);
  }
};
struct NoCaseEqual {
  using is_transparent = void;
  bool operator()(platform::TextView a, platform::TextView b) const noexcept {
    return platform::EqualsNoCase(a, b);
  }
};

template <class T>
class OrderedKeyStore {
 public:
  struct Entry {
    platform::Text key;
    T value;
  };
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

  const Entry* Find(platform::TextView key) const {
    auto hit = index_.find(key);
    return hit == index_.end() ? nullptr : &*hit->second;
  }

  // Stores under key. A taken key loses its old entry: the new one stands
  // last in the order.
  void Put(platform::Text key, T value) {
    entries_.push_back(Entry{std::move(key), std::move(value)});
    auto node = std::prev(entries_.end());
    auto old = index_.find(platform::TextView(node->key));
    if (old != index_.end()) {
      // The index entry views the old node's key: drop it first.
      auto oldNode = old->second;
      index_.erase(old);
      entries_.erase(oldNode);
    }
    try {
      index_.emplace(platform::TextView(node->key), node);
    } catch (...) {
      entries_.pop_back();
      throw;
    }
  }

  // Gives the entry under oldKey the key newKey where it stands in the
  // order; another entry under newKey is dropped. False when oldKey is not
  // stored.
  bool Rekey(platform::TextView oldKey, platform::Text newKey) {
    auto hit = index_.find(oldKey);
    if (hit == index_.end()) return false;
    auto node = hit->second;
    index_.erase(hit);
    auto taken = index_.find(platform::TextView(newKey));
    if (taken != index_.end()) {
      auto other = taken->second;
      index_.erase(taken);
      entries_.erase(other);
    }
    node->key = std::move(newKey);
    try {
      index_.emplace(platform::TextView(node->key), node);
    } catch (...) {
      entries_.erase(node);  // never leave an entry the index cannot find
      throw;
    }
    return true;
  }

  bool Erase(platform::TextView key) {
    auto hit = index_.find(key);
    if (hit == index_.end()) return false;
    auto node = hit->second;
    index_.erase(hit);
    entries_.erase(node);
    return true;
  }

  void Clear() {
    index_.clear();
    entries_.clear();
  }

 private:
  List entries_;
  // Keys are views of the list nodes' own keys (nodes never move).
  std::unordered_map<platform::TextView, typename List::iterator, NoCaseHash, NoCaseEqual> index_;
};

}  // namespace fendrake
