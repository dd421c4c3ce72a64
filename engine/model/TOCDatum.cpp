#include "engine/model/TOCDatum.h"

#include "engine/model/modXMLHelper.h"
#include "engine/support/modErrorHandler.h"

namespace fendrake {

using platform::T;

void TOCDatum::AsXML(const platform::XmlNode& element) const {
  Guarded("TOCDatum", "AsXML", [&] {
    element.setAttribute(T("name"), Key);
    element.setAttribute(T("type"), platform::ToText(ObjectType));
    if (HasOwnIcon()) element.setAttribute(T("icon"), platform::ToText(IconIndex));
    element.setAttribute(T("file"), Value);
    element.setAttribute(T("IndexKey"), platform::TrimBlanks(IndexKey));
    element.setAttribute(T("FixedContent"), XMLBoolean(FixedContent));
  });
}

}  // namespace fendrake
