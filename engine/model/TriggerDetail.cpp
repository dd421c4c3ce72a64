/*
 * Copies a trigger without its permissions and adds the trigger's own attributes and lists to the
 * XML. WriteLists covers errors and called procedures; WriteLaterLists covers data, permissions,
 * called functions and local lists.
 */
#include "engine/model/TriggerDetail.h"

#include "engine/model/modXMLHelper.h"

namespace fendrake {

std::shared_ptr<TriggerDetail> TriggerDetail::CopyOf(TriggerDetail& from) {
  return SharingCopy(from, CopiedPermissions::Dropped);
}

void TriggerDetail::WriteOwnAttributes(const platform::XmlNode& element) const {
  using platform::T;
  CodeObject::WriteOwnAttributes(element);
  // Written as the number of its constant: 3 for an INSTEAD OF trigger, 0 when no kind was found.
  element.setAttribute(T("type"), platform::ToText(TriggerType));
  element.setAttribute(T("delete"), XMLBoolean(Delete));
  element.setAttribute(T("insert"), XMLBoolean(Insert));
  element.setAttribute(T("update"), XMLBoolean(Update));
  element.setAttribute(T("table"), TableName);
}

void TriggerDetail::WriteLists(const platform::XmlNode& element) const {
  // The IfAny readers are used because this method is const and only reports what the trigger
  // holds.
  WriteList(element, "Errors", RaiseErrorsIfAny());
  WriteList(element, "CalledProcedures", CalledProceduresIfAny());
}

void TriggerDetail::WriteLaterLists(const platform::XmlNode& element) const {
  WriteDataLists(element);
  WritePermissionLists(element);
  WriteList(element, "CalledFunctions", CalledFunctionsIfAny());
  WriteLocalLists(element);
}

}  // namespace fendrake
