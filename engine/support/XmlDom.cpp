#include "engine/support/XmlDom.h"

#include "platform/EngineError.h"

namespace fendrake {

using platform::T;

XmlDocument CreateXmlDocument(platform::TextView progId) {
  if (!platform::EqualsNoCase(progId, kDomProgId30) && !platform::EqualsNoCase(progId, kDomProgId40)) {
    throw platform::EngineError(kErrCannotCreateObject, T("Fendrake"),
                                T("ActiveX component can't create object: ") + platform::Text(progId));
  }
  return XmlDocument();
}

void RegisterXmlDom(platform::ProgIdFactory& factory) {
  for (const char32_t* progId : {kDomProgId30, kDomProgId40}) {
    factory.Register<XmlDocument>(progId, [] { return std::make_shared<XmlDocument>(); });
  }
}

}  // namespace fendrake
