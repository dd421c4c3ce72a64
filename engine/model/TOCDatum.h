#pragma once
// One entry of the table of contents: the text shown, the page it opens,
// and the type, icon and page key of its object.
#include <cstdint>
#include <memory>

#include "platform/Text.h"
#include "platform/XmlNode.h"

namespace fendrake {

using platform::Text;

struct TOCDatum {
  Text Key;    // text shown (an object's name)
  Text Value;  // page file the entry opens
  int32_t IconIndex = 0;
  Text IndexKey;  // page key of the object
  bool FixedContent = false;  // given by the contents layout
  int32_t ObjectType = 0;

  // Icons the help viewer has; any other number shows the default icon.
  bool HasOwnIcon() const { return IconIndex >= 1 && IconIndex <= 41; }

  friend bool operator==(const TOCDatum&, const TOCDatum&) = default;

  // Sets "name", "type", "icon" (own icons only), "file", "IndexKey"
  // (trimmed) and "FixedContent" on element.
  void AsXML(const platform::XmlNode& element) const;
};

using TOCDatumPtr = std::shared_ptr<TOCDatum>;

}  // namespace fendrake
