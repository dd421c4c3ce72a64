#include "engine/model/Constraint.h"

#include "engine/model/Constraints.h"

namespace fendrake {

ConstraintsPolicy::MemberPtr ConstraintsPolicy::Copy(Constraint& from) {
  auto copy = std::make_shared<Constraint>();
  copy->CollectionKey = from.CollectionKey;
  copy->Description = from.Description;
  copy->ConstraintName = from.ConstraintName;
  copy->ConstraintType = from.ConstraintType;
  copy->Value = from.Value;
  copy->ParentColumn = from.ParentColumn;
  copy->ReferencedTable = from.ReferencedTable;
  copy->Clustering = from.Clustering;
  // Created on the original first, so both go on seeing the same list.
  copy->Columns() = from.Columns();
  return copy;
}

}  // namespace fendrake
