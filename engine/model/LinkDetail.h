#pragma once
// One entry of a cross-reference list: the name of the other object, a short
// note beside it and, once the run has linked it, the other object's page key.
#include <memory>

#include "engine/model/RareText.h"
#include "platform/Text.h"
#include "platform/XmlNode.h"

namespace fendrake {

using platform::Text;

class LinkDetail {
 public:
  Text ObjectName;
  // Most entries (the tables a statement reads) have none.
  RareText Description;
  Text CollectionKey;  // empty when the key is ObjectName itself
  bool ShowLink = true;
  Text IndexKeyString;

  Text HTMLFileName() const;
  // The anchor to the linked page, or the bare name (escaped for the page)
  // while there is no page to link to.
  Text HRef() const;
  void AsXML(const platform::XmlNode& element) const;
};

using LinkDetailPtr = std::shared_ptr<LinkDetail>;

}  // namespace fendrake
