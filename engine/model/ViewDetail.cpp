/*
 * Supplies the parts of a view or common table expression that differ from other code objects:
 * copying, list creation and the writing of its element.
 */
#include "engine/model/ViewDetail.h"

#include "engine/model/ViewDetails.h"
#include "engine/model/modXMLHelper.h"

namespace fendrake {

std::shared_ptr<ViewDetail> ViewDetail::CopyOf(ViewDetail& from) {
  return SharingCopy(from, CopiedPermissions::Dropped);
}

// The accessors are called for their side effect: each makes its list when missing, so there is a
// list for a copy to share rather than a null pointer.
void ViewDetail::CreateSharedLists() {
  CodeObject::CreateSharedLists();
  Indicies();
  Triggers();
}

void ViewDetail::WriteTrailingAttributes(const platform::XmlNode& element) const {
  CodeObject::WriteTrailingAttributes(element);
  element.setAttribute(platform::T("Materialized"), XMLBoolean(Materialized));
}

void ViewDetail::WriteLists(const platform::XmlNode& element) const {
  WriteList(element, "Errors", RaiseErrorsIfAny());
  WriteList(element, "ResultSets", ResultSetsIfAny());
  WriteList(element, "CalledProcedures", CalledProceduresIfAny());
  // The members are read directly because the accessors would create a list; one never asked for
  // is passed as null.
  WriteList(element, "Indices", indicies_);
  WriteList(element, "Triggers", triggers_);
}

void ViewDetail::WriteLaterLists(const platform::XmlNode& element) const {
  WriteUserLists(element);
  WriteDataLists(element);
  WritePermissionLists(element);
  WriteList(element, "CalledFunctions", CalledFunctionsIfAny());
  WriteLocalLists(element);
  WriteDefinedByLists(element);
}

}  // namespace fendrake
