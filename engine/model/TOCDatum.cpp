/*
 * Holds the texts of a contents entry in one string cut by three end offsets, and writes the entry
 * out as attributes. SetTexts rebuilds the string and offsets together; SetStoreKey only changes
 * what follows the last offset.
 */
#include "engine/model/TOCDatum.h"

#include "engine/model/modXMLHelper.h"
#include "engine/support/modErrorHandler.h"

namespace fendrake {

using platform::T;

void TOCDatum::SetTexts(std::string_view key, std::string_view value, std::string_view indexKey) {
  // Built apart from texts_ because SetKey and its siblings pass views into texts_ itself. For
  // "ab", "c.htm" and "k" the string is "abc.htmk" and the ends are 2, 7 and 8.
  std::string texts;
  texts.reserve(key.size() + value.size() + indexKey.size());
  texts.append(key).append(value).append(indexKey);
  texts_ = std::move(texts);
  keyEnd_ = static_cast<uint32_t>(key.size());
  valueEnd_ = static_cast<uint32_t>(keyEnd_ + value.size());
  indexEnd_ = static_cast<uint32_t>(valueEnd_ + indexKey.size());
}

bool operator==(const TOCDatum& a, const TOCDatum& b) {
  return a.Key() == b.Key() && a.Value() == b.Value() && a.IndexKey() == b.IndexKey() &&
         a.IconIndex == b.IconIndex && a.ObjectType == b.ObjectType && a.FixedContent == b.FixedContent;
}

void TOCDatum::SetStoreKey(std::string_view key) {
  // A store key equal to Key is held as no tail at all, which StoreKey reads as Key; an earlier
  // tail is cut off.
  if (key == Key()) {
    if (texts_.size() == indexEnd_) return;
    texts_.resize(indexEnd_);
    texts_.shrink_to_fit();
    return;
  }
  std::string texts;
  texts.reserve(indexEnd_ + key.size());
  texts.append(std::string_view(texts_).substr(0, indexEnd_)).append(key);
  texts_ = std::move(texts);
}

void TOCDatum::AsXML(const platform::XmlNode& element) const {
  Guarded("TOCDatum", "AsXML", [&] {
    // The document takes text; the element's values are widened here.
    element.setAttribute(T("name"), platform::FromUtf8(Key()));
    element.setAttribute(T("type"), platform::ToText(ObjectType));
    if (HasOwnIcon()) element.setAttribute(T("icon"), platform::ToText(IconIndex));
    element.setAttribute(T("file"), platform::FromUtf8(Value()));
    element.setAttribute(T("IndexKey"), platform::TrimBlanks(platform::FromUtf8(IndexKey())));
    element.setAttribute(T("FixedContent"), XMLBoolean(FixedContent));
  });
}

}  // namespace fendrake
