#pragma once
// A table's columns in definition order. No running index and no owner
// retry; a renamed column keeps its place.
#include <memory>
#include <string_view>

#include "engine/model/Column.h"
#include "engine/model/KeyedCollection.h"

namespace fendrake {

struct ColumnsPolicy : KeyedDefaults<Column> {
  static constexpr bool kIndexed = false;
  static constexpr bool kRenameKeepsPlace = true;
  static constexpr std::string_view kClassName = "Columns";
  static constexpr std::string_view kCopyOperation = "AddColumn";
  static constexpr std::string_view kElementName = "Column";
  static void OnAdd(Column& member, const Text& normalisedName) { member.ColumnName = normalisedName; }
  static void OnRename(Column& member, const Text& normalisedName) { member.ColumnName = normalisedName; }
  static MemberPtr Copy(const Column& from);
};

class Columns : public KeyedCollection<Column, ColumnsPolicy> {
 public:
  ColumnPtr AddColumn(const ColumnPtr& input) { return AddCopy(input); }
};

using ColumnsPtr = std::shared_ptr<Columns>;

}  // namespace fendrake
