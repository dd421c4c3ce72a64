#pragma once
// What a store of entries with unique text keys holds for each entry: the
// key and the value, or the value alone when KeyOf reads the key from it
// (KeyOf{}(value) gives a view of the key). OrderedKeyStore and
// PackedKeyStore hold the same entries and differ only in how they lay
// them out.
#include <string_view>
#include <type_traits>

namespace fendrake {

template <class T, class KeyOf, class KeyText>
struct KeyStoreEntries {
  static constexpr bool kKeyInValue = !std::is_void_v<KeyOf>;
  using KeyView = std::basic_string_view<typename KeyText::value_type>;
  struct HeldKeyEntry {
    KeyText key;
    T value;
    KeyView Key() const { return key; }
  };
  struct ValueKeyEntry {
    T value;
    KeyView Key() const { return KeyOf{}(value); }
  };
  using Entry = std::conditional_t<kKeyInValue, ValueKeyEntry, HeldKeyEntry>;
};

}  // namespace fendrake
