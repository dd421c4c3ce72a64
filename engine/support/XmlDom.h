#pragma once
// The XML DOM as the engine uses it: documents are made by the ProgID the
// run chose at start-up; both known ProgIDs make the same document object.
#include "platform/ProgIdFactory.h"
#include "platform/XmlDocument.h"
#include "platform/XmlNode.h"

namespace fendrake {

using platform::XmlDocument;
using platform::XmlNode;
using platform::XmlNodeList;
using platform::XmlParseError;

inline constexpr char32_t kDomProgId30[] = U"Msxml2.DOMDocument.3.0";
inline constexpr char32_t kDomProgId40[] = U"Msxml2.DOMDocument.4.0";

// VB's "ActiveX component can't create object".
inline constexpr int32_t kErrCannotCreateObject = 429;

// A new, empty document; raises 429 for a ProgID that names no DOM.
XmlDocument CreateXmlDocument(platform::TextView progId);

// Makes both DOM ProgIDs known to a host's factory.
void RegisterXmlDom(platform::ProgIdFactory& factory);

}  // namespace fendrake
