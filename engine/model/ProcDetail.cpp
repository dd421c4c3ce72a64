/*
 * Adds return values, the output parameter flag and the locality to what CodeObject already
 * handles for copying, releasing and XML output. The overrides for creating, releasing and
 * attributes call the CodeObject version first and then treat the procedure's own members. The
 * list writers use the accessors that do not create a list, so writing leaves the object
 * unchanged.
 */
#include "engine/model/ProcDetail.h"

#include "engine/model/modXMLHelper.h"

namespace fendrake {

using platform::T;

std::shared_ptr<ProcDetail> ProcDetail::CopyOf(ProcDetail& from) {
  return SharingCopy(from, CopiedPermissions::Dropped);
}

void ProcDetail::CreateSharedLists() {
  CodeObject::CreateSharedLists();
  // The call is made for its effect: it makes sure the list exists.
  ReturnValues();
}

void ProcDetail::ReleaseEmptyLists() {
  CodeObject::ReleaseEmptyLists();
  ReleaseIfEmpty(returnValues_);
}

void ProcDetail::ReleaseOwnPageLists() {
  CodeObject::ReleaseOwnPageLists();
  // Unlike ReleaseEmptyLists, this drops the list even when it holds values, so they can no longer
  // be written afterwards.
  returnValues_.reset();
}

void ProcDetail::WriteOwnAttributes(const platform::XmlNode& element) const {
  CodeObject::WriteOwnAttributes(element);
  // Objects that are not procedures get no such attribute at all, not a false one.
  if (IsProcedure()) element.setAttribute(T("OutputParameter"), XMLBoolean(OutputParameter));
}

void ProcDetail::WriteTrailingAttributes(const platform::XmlNode& element) const {
  CodeObject::WriteTrailingAttributes(element);
  element.setAttribute(T("Locality"), platform::ToText(Locality));
}

void ProcDetail::WriteLists(const platform::XmlNode& element) const {
  // The order of these calls is the order of the child elements in the XML.
  WriteList(element, "Parameters", ParameterDetailsIfAny());
  WriteList(element, "Errors", RaiseErrorsIfAny());
  WriteList(element, "ResultSets", ResultSetsIfAny());
  WriteReturnValues(element);
  WriteList(element, "CalledProcedures", CalledProceduresIfAny());
  WriteList(element, "CallingProcedures", CallingProceduresIfAny());
  WriteList(element, "CallingTriggers", CallingTriggersIfAny());
  WriteList(element, "CallingGenerics", CallingGenericsIfAny());
}

void ProcDetail::WriteLaterLists(const platform::XmlNode& element) const {
  WriteDataLists(element);
  WritePermissionLists(element);
  WriteList(element, "CalledFunctions", CalledFunctionsIfAny());
  WriteList(element, "CallingFunctions", CallingFunctionsIfAny());
  WriteList(element, "CallingViews", CallingViewsIfAny());
  WriteUserLists(element);
  WriteLocalLists(element);
  WriteDefinedByLists(element);
}

void ProcDetail::WriteReturnValues(const platform::XmlNode& element) const {
  // A missing list and an empty one are treated alike, so no empty ReturnValues element is
  // written.
  if (!returnValues_ || returnValues_->Count() == 0) return;
  const platform::XmlNode values = AddElement(element, T("ReturnValues"));
  for (const AttributeItemPtr& value : returnValues_->Items()) {
    // The value becomes the element's text and the key its name attribute.
    AddElement(values, T("ReturnValue"), value->Value).setAttribute(T("name"), value->Key);
  }
}

}  // namespace fendrake
