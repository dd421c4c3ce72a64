#pragma once
// Tables: the run's permanent tables, or the temporary tables and table
// variables created inside one object's code.
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/model/KeyedCollection.h"
#include "engine/model/TableDetail.h"

namespace platform {
class XmlNode;
}

namespace fendrake {

struct TableDetailsPolicy : KeyedDefaults<TableDetail> {
  static constexpr bool kOwnerRetry = true;
  static constexpr std::string_view kClassName = "TableDetails";
  static constexpr std::string_view kCopyOperation = "AddTable";
  static constexpr std::string_view kElementName = "Table";
  static MemberPtr Copy(TableDetail& from) { return TableDetail::CopyOf(from); }
};

class TableDetails : public KeyedCollection<TableDetail, TableDetailsPolicy> {
 public:
  // locality 0 reads it from the name ("#" 2, "##" 3, "@" 4, else 1). A
  // temporary table is stored only when allowTemp; otherwise the number is
  // used up and the caller gets an empty table that nothing keeps.
  TableDetailPtr Add(TextView tableName, TextView description, bool allowTemp, int32_t locality);
  TableDetailPtr AddTable(const TableDetailPtr& input) { return AddCopy(input); }
};

using TableDetailsPtr = std::shared_ptr<TableDetails>;

}  // namespace fendrake
