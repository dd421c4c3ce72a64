#pragma once
// One entry of the table of contents: the text shown, the page it opens,
// and the type, icon and page key of its object. A project holds a few
// entries for each object until the contents are written, so their texts
// are held as UTF-8, the form the contents are written in: most fit the
// string's own room, and none takes four bytes a character.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Text.h"
#include "platform/XmlNode.h"

namespace fendrake {

using platform::Text;

struct TOCDatum {
  std::string Key;       // text shown (an object's name), UTF-8
  std::string Value;     // page file the entry opens, UTF-8
  std::string IndexKey;  // page key of the object, UTF-8
  int32_t IconIndex = 0;
  int32_t ObjectType = 0;
  bool FixedContent = false;  // given by the contents layout

  TOCDatum() = default;
  TOCDatum(const TOCDatum& other);
  TOCDatum& operator=(const TOCDatum& other);
  TOCDatum(TOCDatum&&) noexcept = default;
  TOCDatum& operator=(TOCDatum&&) noexcept = default;
  ~TOCDatum() = default;

  // Icons the help viewer has; any other number shows the default icon.
  bool HasOwnIcon() const { return IconIndex >= 1 && IconIndex <= 41; }

  // The entry as shown and opened; the key its lists store it under is no
  // part of it.
  friend bool operator==(const TOCDatum& a, const TOCDatum& b);

  // The key the lists holding this entry store it under: Key itself, or
  // the hexadecimal form a case-sensitive list gives it. Only the latter is
  // held apart, so that a project's contents hold each entry's text once.
  std::string_view StoreKey() const { return storeKey_ ? std::string_view(*storeKey_) : std::string_view(Key); }
  void SetStoreKey(std::string key);

  // Sets "name", "type", "icon" (own icons only), "file", "IndexKey"
  // (trimmed) and "FixedContent" on element.
  void AsXML(const platform::XmlNode& element) const;

 private:
  std::unique_ptr<std::string> storeKey_;  // when it is not Key
};

using TOCDatumPtr = std::shared_ptr<TOCDatum>;

}  // namespace fendrake
