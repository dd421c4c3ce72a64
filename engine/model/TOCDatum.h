#pragma once
// One entry of the table of contents: the text shown, the page it opens,
// and the type, icon and page key of its object. A project holds a few
// entries for each object until the contents are written, so their texts
// are held as UTF-8, the form the contents are written in, one after the
// other in a single string: an entry costs one allocation for its texts
// (none when they are short) rather than one for each.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Text.h"
#include "platform/XmlNode.h"

namespace fendrake {

using platform::Text;

struct TOCDatum {
  int32_t IconIndex = 0;
  int32_t ObjectType = 0;

  TOCDatum() = default;
  TOCDatum(std::string_view key, std::string_view value, std::string_view indexKey) {
    SetTexts(key, value, indexKey);
  }

  std::string_view Key() const { return Part(0, keyEnd_); }            // text shown (an object's name)
  std::string_view Value() const { return Part(keyEnd_, valueEnd_); }  // page file the entry opens
  std::string_view IndexKey() const { return Part(valueEnd_, indexEnd_); }  // page key of the object

  // Sets the three texts; the store key becomes the new Key.
  void SetTexts(std::string_view key, std::string_view value, std::string_view indexKey);
  void SetKey(std::string_view key) { SetTexts(key, Value(), IndexKey()); }
  void SetValue(std::string_view value) { SetTexts(Key(), value, IndexKey()); }
  void SetIndexKey(std::string_view indexKey) { SetTexts(Key(), Value(), indexKey); }

  // Icons the help viewer has; any other number shows the default icon.
  bool HasOwnIcon() const { return IconIndex >= 1 && IconIndex <= 41; }

  // The entry as shown and opened; the key its lists store it under is no
  // part of it.
  friend bool operator==(const TOCDatum& a, const TOCDatum& b);

  // The key the lists holding this entry store it under: Key itself, or
  // the hexadecimal form a case-sensitive list gives it. Only the latter is
  // held apart, so that a project's contents hold each entry's text once.
  std::string_view StoreKey() const { return indexEnd_ < texts_.size() ? Part(indexEnd_, texts_.size()) : Key(); }
  void SetStoreKey(std::string_view key);

  // Sets "name", "type", "icon" (own icons only), "file", "IndexKey"
  // (trimmed) and "FixedContent" on element.
  void AsXML(const platform::XmlNode& element) const;

 private:
  std::string_view Part(size_t from, size_t to) const { return std::string_view(texts_).substr(from, to - from); }

  // Key, value, index key and, when it is not Key, the store key.
  std::string texts_;
  uint32_t keyEnd_ = 0;
  uint32_t valueEnd_ = 0;
  uint32_t indexEnd_ = 0;

 public:
  // Declared last, where it takes the room the offsets leave: an entry is
  // then 56 bytes, not 64, and a project holds a few for every object.
  bool FixedContent = false;  // given by the contents layout
};
static_assert(sizeof(TOCDatum) <= 56);

using TOCDatumPtr = std::shared_ptr<TOCDatum>;

}  // namespace fendrake
