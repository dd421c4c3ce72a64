#include "engine/model/DocumentedObject.h"

#include "engine/model/XMLPartWriter.h"
#include "engine/support/modErrorHandler.h"
#include "engine/support/modHost.h"

namespace fendrake {

using platform::T;

void DocumentedObject::AsXML(const XmlNode& element) const {
  // The part of a long procedure holds its local objects, tens of thousands
  // of them: a stop is seen at each.
  EndAnalysisIfStopped();
  Guarded(ClassName(), "AsXML", [&] {
    element.setAttribute(T("name"), Name);
    WriteOwnAttributes(element);
    element.setAttribute(T("file"), SourceFilename);
    element.setAttribute(T("ObjectType"), platform::ToText(ObjectType));
    element.setAttribute(T("icon"), platform::ToText(IconIndex));
    element.setAttribute(T("IndexKey"), IndexKeyString());
    WriteTrailingAttributes(element);
    if (!XMLSource.empty()) AddHeldTextElement(element, T("Source"), XMLSource);
    if (!PageHeader.empty()) AddElement(element, T("Header"), PageHeader);
    if (!Example.empty()) AddElement(element, T("Example"), Example);
    AddElement(element, T("Description"), Description);
    WriteLists(element);
    WriteRelatedObjects(element);
    WriteLaterLists(element);
  });
}

void DocumentedObject::WriteRelatedObjects(const XmlNode& element) const {
  if (!seeAlsoList_ || seeAlsoList_->Count() == 0) return;
  XmlNode related = AddElement(element, T("RelatedObjects"));
  for (const auto& item : seeAlsoList_->Items()) {
    XmlNode object = AddElement(related, T("Object"));
    object.setAttribute(T("name"), item->Key);
    object.setAttribute(T("IndexKey"), item->Value);
  }
}

}  // namespace fendrake
