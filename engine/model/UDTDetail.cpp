#include "engine/model/UDTDetail.h"

#include "engine/model/DetailCopy.h"

namespace fendrake {

std::shared_ptr<UDTDetail> UDTDetail::CopyOf(UDTDetail& from) {
  from.ReferencingTables();
  from.ReferencingProcedures();
  from.ReferencingViews();
  from.ReferencingFunctions();
  return CopyWithoutPageState(from);
}

}  // namespace fendrake
