#include "engine/model/LinkDetail.h"

#include "engine/model/ObjectKeys.h"

namespace fendrake {

Text LinkDetail::HTMLFileName() const { return PageFileName(IndexKeyString); }

Text LinkDetail::HRef() const {
  if (!ShowLink || IndexKeyString.empty()) return ObjectName;
  return PageLink(HRefForm::ClassLink, HTMLFileName(), ObjectName);
}

}  // namespace fendrake
