/*
 * Writes a user-defined type's attributes, texts and referencing lists to XML, copies it, and
 * applies help text to it through the shared help routine.
 */
#include "engine/model/UDTDetail.h"

#include "engine/model/DetailCopy.h"
#include "engine/model/HelpSteps.h"
#include "engine/support/modErrorHandler.h"

namespace fendrake {

void UDTDetail::WriteOwnAttributes(const XmlNode& element) const {
  using platform::T;
  element.setAttribute(T("override"), XMLBoolean(Override));
  element.setAttribute(T("BaseType"), BaseTypeName);
  element.setAttribute(T("nullable"), XMLBoolean(Nullable));
  element.setAttribute(T("user"), User);
}

void UDTDetail::WriteLists(const XmlNode& element) const {
  using platform::T;
  // Default and Constraint become child elements only when they hold text, whereas the attributes
  // above are set even when empty.
  if (!Default.empty()) AddElement(element, T("Default"), Default);
  if (!Constraint.empty()) AddElement(element, T("Constraint"), Constraint);
  WriteList(element, "ReferencingTables", referencingTables_);
  WriteList(element, "ReferencingProcedures", referencingProcedures_);
  WriteList(element, "ReferencingViews", referencingViews_);
  WriteList(element, "ReferencingFunctions", referencingFunctions_);
}

std::shared_ptr<UDTDetail> UDTDetail::CopyOf(UDTDetail& from) {
  // The results are discarded: these calls are made for their effect on the original, so they have
  // to come before CopyWithoutPageState reads it.
  from.ReferencingTables();
  from.ReferencingProcedures();
  from.ReferencingViews();
  from.ReferencingFunctions();
  return CopyWithoutPageState(from);
}

void UDTDetail::AddHelp(TextView helpText) {
  Guarded("UDTDetail", "AddHelp", [&] { ApplyObjectHelp(*this, HelpSteps{"UDTD", true, true}, helpText); });
}

}  // namespace fendrake
