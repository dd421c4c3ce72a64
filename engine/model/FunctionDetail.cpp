#include "engine/model/FunctionDetail.h"

#include "engine/model/SharedUDTLookup.h"
#include "engine/model/modXMLHelper.h"

namespace fendrake {

std::shared_ptr<TableDetail> FunctionDetail::AddReturnedTable() {
  auto table = TableDetails()->Add(Name, {}, true, 0);
  table->DefaultNull = DefaultNull;
  table->SetIndexKeySuffix(OwnerSuffix(IndexKeyString()));
  return table;
}

std::shared_ptr<FunctionDetail> FunctionDetail::CopyOf(FunctionDetail& from) {
  return SharingCopy(from, CopiedPermissions::Shared);
}

void FunctionDetail::CreateSharedLists() {
  CodeObject::CreateSharedLists();
  TableDetails();
}

void FunctionDetail::WriteOwnAttributes(const platform::XmlNode& element) const {
  using platform::T;
  element.setAttribute(T("override"), XMLBoolean(Override));
  element.setAttribute(T("type"), platform::ToText(FunctionType));
  element.setAttribute(T("transactional"), XMLBoolean(Transactional));
  element.setAttribute(T("cursors"), XMLBoolean(UsesCursors));
  element.setAttribute(T("DataType"), DataType);
  const Text typeKey = SharedUDTPageKey(DataType);
  if (!typeKey.empty()) element.setAttribute(T("UDTIndex"), typeKey);
}

void FunctionDetail::WriteTrailingAttributes(const platform::XmlNode& element) const {
  using platform::T;
  CodeObject::WriteTrailingAttributes(element);
  if (!ExternalMethod.empty()) {
    element.setAttribute(T("ExternalMethod"), ExternalMethod);
    element.setAttribute(T("ExternalModule"), ExternalModule);
  }
}

void FunctionDetail::WriteLists(const platform::XmlNode& element) const {
  WriteList(element, "Parameters", ParameterDetailsIfAny());
  WriteList(element, "Errors", RaiseErrorsIfAny());
  WriteList(element, "ResultSets", ResultSetsIfAny());
  WriteList(element, "TableStructure", tableDetails_);
  WriteList(element, "CalledProcedures", CalledProceduresIfAny());
}

void FunctionDetail::WriteLaterLists(const platform::XmlNode& element) const {
  WriteUserLists(element);
  WriteDataLists(element);
  WritePermissionLists(element);
  WriteList(element, "CallingFunctions", CallingFunctionsIfAny());
  WriteList(element, "CallingProcedures", CallingProceduresIfAny());
  WriteList(element, "CallingTriggers", CallingTriggersIfAny());
  WriteList(element, "CallingGenerics", CallingGenericsIfAny());
  WriteList(element, "CallingViews", CallingViewsIfAny());
  WriteList(element, "CalledFunctions", CalledFunctionsIfAny());
  WriteLocalLists(element);
  WriteDefinedByLists(element);
}

}  // namespace fendrake
