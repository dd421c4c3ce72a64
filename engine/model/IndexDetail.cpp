#include "engine/model/IndexDetail.h"

#include "engine/model/DetailCopy.h"

namespace fendrake {

std::shared_ptr<IndexDetail> IndexDetail::CopyOf(IndexDetail& from) {
  from.Columns();
  return CopyWithoutPageState(from);
}

}  // namespace fendrake
