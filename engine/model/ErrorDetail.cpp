#include "engine/model/ErrorDetail.h"

#include "engine/model/DetailCopy.h"
#include "engine/model/HelpSteps.h"
#include "engine/support/HTMLText.h"
#include "engine/support/modErrorHandler.h"

namespace fendrake {

platform::Text ErrorDetail::HRef() const {
  const platform::Text label = Name.empty() ? platform::ToText(Id) : Name;
  if (IndexKey <= 0) return HTMLName(label);
  return PageLink(HRefForm::ClassLink, HTMLFileName(), label);
}

std::shared_ptr<ErrorDetail> ErrorDetail::CopyOf(ErrorDetail& from) {
  from.UsedIn();
  return CopyWithoutPageState(from);
}

void ErrorDetail::AsXML(const XmlNode& element) const {
  using platform::T;
  Guarded("ErrorDetail", "AsXML", [&] {
    if (!Text.empty()) AddElement(element, T("Text"), Text);
    AddElement(element, T("Error"), Name);
    element.setAttribute(T("State"), State);
    element.setAttribute(T("Severity"), Severity);
    element.setAttribute(T("ObjectType"), platform::ToText(ObjectType));
    if (Id > 0) element.setAttribute(T("Id"), platform::ToText(Id));
    if (IndexKey > 0) {
      element.setAttribute(T("icon"), platform::ToText(IconIndex));
      element.setAttribute(T("IndexKey"), IndexKeyString());
    }
    // A catalogue message keeps its documentation also when nothing raises
    // it; a raised error has none of its own to write.
    const bool raised = usedIn_ && usedIn_->Count() > 0;
    if (raised || !Description.empty() || !Source.empty() || !PageHeader.empty()) {
      AddElement(element, T("Description"), Description);
      AddElement(element, T("Source"), Source.text());
      if (!PageHeader.empty()) AddElement(element, T("Header"), PageHeader);
    }
  });
}

void ErrorDetail::AddHelp(TextView helpText) {
  Guarded("ErrorDetail", "AddHelp", [&] { ApplyObjectHelp(*this, HelpSteps{"MSGD", false, false}, helpText); });
}

}  // namespace fendrake
