#include "engine/model/Column.h"

#include "engine/model/Columns.h"

namespace fendrake {

ColumnsPolicy::MemberPtr ColumnsPolicy::Copy(const Column& from) {
  auto copy = std::make_shared<Column>();
  copy->CollectionKey = from.CollectionKey;
  copy->Description = from.Description;
  copy->ColumnName = from.ColumnName;
  copy->Nullable = from.Nullable;
  copy->Identity = from.Identity;
  copy->IdentitySeed = from.IdentitySeed;
  copy->IdentityStep = from.IdentityStep;
  copy->DataType = from.DataType;
  copy->Value = from.Value;
  copy->DefaultNull = from.DefaultNull;
  return copy;
}

}  // namespace fendrake
