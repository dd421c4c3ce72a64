#include "engine/model/SynonymDetail.h"

#include "engine/model/DetailCopy.h"

namespace fendrake {

Text SynonymDetail::BaseObjectHRef() const {
  if (BaseObjectIndexKey.empty()) return BaseObject;
  return PageLink(HRefForm::ClassLink, PageFileName(BaseObjectIndexKey), BaseObject);
}

std::shared_ptr<SynonymDetail> SynonymDetail::CopyOf(SynonymDetail& from) {
  for (auto list : {&SynonymDetail::ReferencingProcedures, &SynonymDetail::ReferencingViews,
                    &SynonymDetail::ReferencingTriggers, &SynonymDetail::ReferencingFunctions,
                    &SynonymDetail::ReferencingGenerics, &SynonymDetail::ReferencingCTEs,
                    &SynonymDetail::DataSourceIn, &SynonymDetail::DataModifiedBy, &SynonymDetail::UsedByReports}) {
    (from.*list)();
  }
  from.GrantPermissions();
  from.DenyPermissions();
  return CopyWithoutPageState(from);
}

}  // namespace fendrake
