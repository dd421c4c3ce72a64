#include "engine/model/ErrorDetail.h"

#include "engine/model/DetailCopy.h"

namespace fendrake {

platform::Text ErrorDetail::HRef() const {
  const platform::Text label = Name.empty() ? platform::ToText(Id) : Name;
  if (IndexKey <= 0) return label;
  return PageLink(HRefForm::ClassLink, HTMLFileName(), label);
}

std::shared_ptr<ErrorDetail> ErrorDetail::CopyOf(ErrorDetail& from) {
  from.UsedIn();
  return CopyWithoutPageState(from);
}

}  // namespace fendrake
