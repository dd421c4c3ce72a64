#pragma once
// The copy operations of the object kinds (AddIndex, AddUDT, ...) copy the
// plain fields and share the sub-collections, but leave out what the run
// builds per page: the resolved related objects and the XML source. The
// caller first reads each shared list once, so that the original and the
// copy hold the same list object.
#include <memory>

#include "fendrake/Attributes.h"

namespace fendrake {

template <class Detail>
std::shared_ptr<Detail> CopyWithoutPageState(const Detail& from) {
  auto copy = std::make_shared<Detail>(from);
  copy->SeeAlsoList() = std::make_shared<Attributes>();
  copy->XMLSource.clear();
  return copy;
}

}  // namespace fendrake
