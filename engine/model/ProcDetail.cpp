#include "engine/model/ProcDetail.h"

namespace fendrake {

std::shared_ptr<ProcDetail> ProcDetail::CopyOf(ProcDetail& from) {
  // Reading a list creates it on the original too, so both go on seeing the
  // same list.
  for (auto list : {&ProcDetail::CalledProcedures, &ProcDetail::CallingProcedures,
                     &ProcDetail::CallingTriggers, &ProcDetail::CallingGenerics,
                     &ProcDetail::DataSources, &ProcDetail::DataModifications,
                     &ProcDetail::CalledFunctions, &ProcDetail::CallingFunctions,
                     &ProcDetail::CallingViews, &ProcDetail::DataSourceIn,
                     &ProcDetail::DataModifiedBy, &ProcDetail::UsedByReports,
                     &ProcDetail::ReferencedSynonyms, &ProcDetail::DefinedSynonyms}) {
    (from.*list)();
  }
  from.ResultSets();
  from.Execs();
  from.ReturnValues();
  from.RaiseErrors();
  from.ParameterDetails();
  from.TableDetails();
  from.CTEDetails();

  auto copy = std::make_shared<ProcDetail>(from);
  copy->grantPermissions_.reset();
  copy->denyPermissions_.reset();
  copy->SeeAlsoList() = std::make_shared<Attributes>();
  copy->XMLSource.clear();
  return copy;
}

}  // namespace fendrake
