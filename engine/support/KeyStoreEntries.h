#pragma once
// What a store of entries with unique text keys holds for each entry: the
// key and the value, or the value alone when KeyOf reads the key from it
// (KeyOf{}(value) gives a view of the key). OrderedKeyStore and
// PackedKeyStore hold the same entries and differ only in how they lay
// them out.
#include <cstddef>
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

  // A store's index is a table of slots searched onwards from a key's home
  // slot. It is made anew, twice the size, once more than seven slots in
  // ten are taken: a table kept half empty cost a large project's lists of
  // tens of thousands a quarter of a megabyte each, and a search at seven
  // tenths still looks at two or three slots.
  static bool IndexFull(size_t entries, size_t slots) { return 10 * entries > 7 * slots; }
  // The slots of a table made for count entries, with room for one more.
  static size_t IndexSize(size_t count) {
    size_t size = 16;
    while (IndexFull(count + 1, size)) size *= 2;
    return size;
  }
};

}  // namespace fendrake
