#pragma once
// One column of a table (or of a table-valued function's returned table).
#include <cstdint>
#include <memory>

#include "platform/Text.h"

namespace platform {
class XmlNode;
}

namespace fendrake {

using platform::Text;
using platform::TextView;

class Column {
 public:
  Text ColumnName;  // as stored: quoting removed, trimmed
  Text Description;
  Text Value;  // the default value
  bool Nullable = false;
  bool Identity = false;
  // Wide enough for the seed and step of a bigint identity.
  int64_t IdentitySeed = 0;
  int64_t IdentityStep = 0;
  Text DataType;
  // The nullability came from the default-null setting, not the definition.
  bool DefaultNull = false;
  Text CollectionKey;

  // Appends what "##TBLCD table ^^ column ^^ text" tags say about it.
  void AddHelp(TextView helpText, TextView tableName);
  void AsXML(const platform::XmlNode& element) const;
};

using ColumnPtr = std::shared_ptr<Column>;

}  // namespace fendrake
