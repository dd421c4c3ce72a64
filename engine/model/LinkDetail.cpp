/*
 * Turns a cross-reference entry into page markup or XML, with the page's file name derived from
 * IndexKeyString.
 */
#include "engine/model/LinkDetail.h"

#include "engine/model/ObjectKeys.h"
#include "engine/model/modXMLHelper.h"
#include "engine/support/HTMLText.h"
#include "engine/support/modErrorHandler.h"

namespace fendrake {

Text LinkDetail::HTMLFileName() const { return PageFileName(IndexKeyString); }

Text LinkDetail::HRef() const {
  // Either condition is enough for the bare name: without a key there is no page file name to
  // build a link from.
  if (!ShowLink || IndexKeyString.empty()) return HTMLName(ObjectName);
  return PageLink(HRefForm::ClassLink, HTMLFileName(), ObjectName);
}

void LinkDetail::AsXML(const platform::XmlNode& element) const {
  Guarded("LinkDetail", "AsXML", [&] {
    AddElement(element, platform::T("Description"), Description);
    element.setAttribute(platform::T("ObjectName"), ObjectName);
    element.setAttribute(platform::T("IndexKey"), IndexKeyString);
  });
}

}  // namespace fendrake
