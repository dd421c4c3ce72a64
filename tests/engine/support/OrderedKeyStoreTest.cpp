#include "engine/support/OrderedKeyStore.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/support/PackedKeyStore.h"

namespace fendrake {
namespace {

using platform::T;
using platform::Text;
using platform::TextView;

Text Upper(Text text) {
  for (char32_t& c : text) c = platform::AsciiUpper(c);
  return text;
}

Text Lower(Text text) {
  for (char32_t& c : text) c = platform::AsciiLower(c);
  return text;
}

// What the store must hold: entries in order, one per key under ASCII case.
class ReferenceStore {
 public:
  void Put(const Text& key, int value) {
    Erase(key);
    entries_.emplace_back(key, value);
  }
  bool Erase(TextView key) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (platform::EqualsNoCase(it->first, key)) {
        entries_.erase(it);
        return true;
      }
    }
    return false;
  }
  bool Rekey(TextView oldKey, const Text& newKey) {
    size_t at = 0;
    while (at < entries_.size() && !platform::EqualsNoCase(entries_[at].first, oldKey)) ++at;
    if (at == entries_.size()) return false;
    for (size_t other = 0; other < entries_.size(); ++other) {
      if (other != at && platform::EqualsNoCase(entries_[other].first, newKey)) {
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(other));
        if (other < at) --at;
        break;
      }
    }
    entries_[at].first = newKey;
    return true;
  }
  const std::vector<std::pair<Text, int>>& Entries() const { return entries_; }

 private:
  std::vector<std::pair<Text, int>> entries_;
};

// A value that holds its own key, for a store that reads keys from values.
struct KeyedValue {
  Text Key;
  int Number = 0;
};
using KeyedValuePtr = std::shared_ptr<KeyedValue>;
struct KeyOfValue {
  TextView operator()(const KeyedValuePtr& value) const { return value->Key; }
};

// The two ways a store keeps its keys, driven alike: held beside each value,
// or read from the value (a rename changes the value's key). Both stores,
// the list and the packed one, must keep the same rules.
template <template <class, class, class> class Store>
struct HeldKeys {
  Store<int, void, Text> store;
  void Put(const Text& key, int number) { store.Put(key, number); }
  bool Rekey(TextView oldKey, const Text& newKey) { return store.Rekey(oldKey, newKey); }
  static int Number(int value) { return value; }
};
template <template <class, class, class> class Store>
struct KeysInValues {
  Store<KeyedValuePtr, KeyOfValue, Text> store;
  void Put(const Text& key, int number) { store.Put(key, std::make_shared<KeyedValue>(KeyedValue{key, number})); }
  bool Rekey(TextView oldKey, const Text& newKey) {
    return store.Rekey(oldKey, newKey, [&](KeyedValuePtr& value) { value->Key = newKey; });
  }
  static int Number(const KeyedValuePtr& value) { return value->Number; }
};

template <class Flavour>
std::vector<std::pair<Text, int>> Contents(const Flavour& keys) {
  std::vector<std::pair<Text, int>> out;
  for (const auto& entry : keys.store) out.emplace_back(Text(entry.Key()), Flavour::Number(entry.value));
  return out;
}

// Keys that collide under case and non-ASCII letters that must not fold.
Text KeyNumber(uint32_t n) {
  static const std::vector<Text> kStems = {T("dbo.Orders"), T("DBO.orders"), U"\u00c4nderung", U"\u00e4nderung",
                                           T("t"), T("T"), T("")};
  return kStems[n % kStems.size()] + T(std::to_string(n / kStems.size() % 40));
}

template <class Flavour>
void ExpectSame(const Flavour& keys, const ReferenceStore& reference, const std::string& where) {
  ASSERT_EQ(Contents(keys), reference.Entries()) << where;
  for (const auto& [key, value] : reference.Entries()) {
    const auto* found = keys.store.Find(Upper(key));
    ASSERT_NE(found, nullptr) << where;
    EXPECT_EQ(Flavour::Number(found->value), value) << where;
  }
}

// Each run mixes stores, replacements, removals and renames over a key
// range that keeps the store below, around and far above the size at which
// it starts to keep an index, and checks order, contents and look-up after
// each step against the plain reference.
template <class Flavour>
void MatchReferenceAcrossSizes(const char* flavour) {
  struct Case {
    const char* name;
    uint32_t keyRange;
    uint32_t steps;
  };
  const Case cases[] = {{"one entry", 1, 40},
                        {"small", 7, 200},
                        {"around the threshold", 12, 400},
                        {"large", 280, 3000},
                        {"few keys replaced many times", 30, 3000}};
  for (const Case& c : cases) {
    Flavour keys;
    ReferenceStore reference;
    const std::string name = std::string(flavour) + ", " + c.name;
    uint32_t seed = 12345;
    for (uint32_t step = 0; step < c.steps; ++step) {
      seed = seed * 1103515245u + 12345u;
      const uint32_t op = (seed >> 16) % 10;
      const Text key = KeyNumber((seed >> 4) % c.keyRange);
      const Text other = KeyNumber((seed >> 9) % c.keyRange);
      if (op < 6) {
        keys.Put(key, static_cast<int>(step));
        reference.Put(key, static_cast<int>(step));
      } else if (op < 8) {
        EXPECT_EQ(keys.store.Erase(Lower(key)), reference.Erase(key)) << name;
      } else {
        EXPECT_EQ(keys.Rekey(key, other), reference.Rekey(key, other)) << name;
      }
      ExpectSame(keys, reference, name + " step " + std::to_string(step));
      EXPECT_EQ(keys.store.Find(T("absent key")), nullptr);
    }
    keys.store.Clear();
    EXPECT_TRUE(keys.store.empty());
    EXPECT_EQ(keys.store.Find(KeyNumber(0)), nullptr);
  }
}

template <class Store>
class KeyedStoreTest : public ::testing::Test {};

// A kind of store: Of<HeldKeys> and Of<KeysInValues> drive it.
struct ListStores {
  template <template <template <class, class, class> class> class Flavour>
  using Of = Flavour<OrderedKeyStore>;
};
struct PackedStores {
  template <template <template <class, class, class> class> class Flavour>
  using Of = Flavour<PackedKeyStore>;
};
using StoreKinds = ::testing::Types<ListStores, PackedStores>;
TYPED_TEST_SUITE(KeyedStoreTest, StoreKinds);

TYPED_TEST(KeyedStoreTest, MatchesReferenceAcrossSizes) {
  MatchReferenceAcrossSizes<typename TypeParam::template Of<HeldKeys>>("keys held");
  MatchReferenceAcrossSizes<typename TypeParam::template Of<KeysInValues>>("keys read from the values");
}

// Letters outside ASCII keep their case: two keys that differ only there are
// two entries, both in an unindexed and in an indexed store.
TYPED_TEST(KeyedStoreTest, FoldsOnlyAsciiLetters) {
  for (int filler : {0, 30}) {
    typename TypeParam::template Of<HeldKeys> keys;
    auto& store = keys.store;
    for (int n = 0; n < filler; ++n) store.Put(T("filler") + T(std::to_string(n)), n);
    store.Put(U"\u00c4nderung", 1);
    store.Put(U"\u00e4nderung", 2);
    store.Put(U"\u00e4NDERUNG", 3);
    ASSERT_NE(store.Find(U"\u00c4NDERUNG"), nullptr);
    EXPECT_EQ(store.Find(U"\u00c4NDERUNG")->value, 1);
    EXPECT_EQ(store.Find(U"\u00e4nderung")->value, 3);
    EXPECT_EQ(store.size(), static_cast<size_t>(filler) + 2);
  }
}

// A walk of the order sees the entries stored while it runs, however far
// the store grows meanwhile (a grown array must not leave the walk behind).
TYPED_TEST(KeyedStoreTest, WalkSeesEntriesStoredMeanwhile) {
  typename TypeParam::template Of<KeysInValues> keys;
  keys.Put(T("first"), 0);
  std::vector<int> seen;
  for (auto it = keys.store.ValuesBegin(); it != keys.store.ValuesEnd(); ++it) {
    const int number = (*it)->Number;
    seen.push_back(number);
    if (number < 99) keys.Put(T("key") + T(std::to_string(number + 1)), number + 1);
  }
  ASSERT_EQ(seen.size(), 100u);
  for (int n = 0; n < 100; ++n) EXPECT_EQ(seen[static_cast<size_t>(n)], n);
  EXPECT_EQ(keys.store.size(), 100u);
}

}  // namespace
}  // namespace fendrake
