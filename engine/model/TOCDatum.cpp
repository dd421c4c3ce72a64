#include "engine/model/TOCDatum.h"

#include "engine/model/modXMLHelper.h"
#include "engine/support/modErrorHandler.h"

namespace fendrake {

using platform::T;

TOCDatum::TOCDatum(const TOCDatum& other)
    : Key(other.Key),
      Value(other.Value),
      IndexKey(other.IndexKey),
      IconIndex(other.IconIndex),
      ObjectType(other.ObjectType),
      FixedContent(other.FixedContent),
      storeKey_(other.storeKey_ ? std::make_unique<std::string>(*other.storeKey_) : nullptr) {}

TOCDatum& TOCDatum::operator=(const TOCDatum& other) {
  if (this != &other) *this = TOCDatum(other);
  return *this;
}

bool operator==(const TOCDatum& a, const TOCDatum& b) {
  return a.Key == b.Key && a.Value == b.Value && a.IndexKey == b.IndexKey && a.IconIndex == b.IconIndex &&
         a.ObjectType == b.ObjectType && a.FixedContent == b.FixedContent;
}

void TOCDatum::SetStoreKey(std::string key) {
  if (key == Key) {
    storeKey_.reset();
  } else {
    storeKey_ = std::make_unique<std::string>(std::move(key));
  }
}

void TOCDatum::AsXML(const platform::XmlNode& element) const {
  Guarded("TOCDatum", "AsXML", [&] {
    // The document takes text; the element's values are widened here.
    element.setAttribute(T("name"), platform::FromUtf8(Key));
    element.setAttribute(T("type"), platform::ToText(ObjectType));
    if (HasOwnIcon()) element.setAttribute(T("icon"), platform::ToText(IconIndex));
    element.setAttribute(T("file"), platform::FromUtf8(Value));
    element.setAttribute(T("IndexKey"), platform::TrimBlanks(platform::FromUtf8(IndexKey)));
    element.setAttribute(T("FixedContent"), XMLBoolean(FixedContent));
  });
}

}  // namespace fendrake
