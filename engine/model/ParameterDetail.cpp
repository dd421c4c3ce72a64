/*
 * Writes one parameter or returned column as XML attributes and child elements, leaving out for a
 * column what applies only to parameters.
 */
#include "engine/model/ParameterDetail.h"

#include "engine/model/SharedUDTLookup.h"
#include "engine/model/modXMLHelper.h"
#include "engine/support/modErrorHandler.h"

namespace fendrake {

using platform::T;

void ParameterDetail::AsXML(const platform::XmlNode& element) const {
  Guarded("ParameterDetail", "AsXML", [&] {
    if (!IsColumn) AddElement(element, T("Default"), Default);
    AddElement(element, T("Description"), Description);
    element.setAttribute(T("name"), Name);
    element.setAttribute(T("type"), DataType);
    const Text typePage = SharedUDTPageKey(DataType);
    // The attribute appears only when the data type leads to a page key, so its absence means
    // there is no page to link.
    if (!typePage.empty()) element.setAttribute(T("UDTIndex"), typePage);
    if (!IsColumn) {
      element.setAttribute(T("required"), XMLBoolean(Required));
      element.setAttribute(T("output"), XMLBoolean(Output));
    }
  });
}

}  // namespace fendrake
