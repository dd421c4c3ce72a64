#pragma once
// A table's columns and constraints as sections of a page.
#include <cstdint>

#include "platform/Text.h"

namespace fendrake {

class HTMLGenerator;
class LinkDetail;
class TableDetail;
class TableDetails;
class UDTDetails;

// One row per column; "" (and a log line) for a table without columns. A
// column of a user defined type links to the type's page and completes
// itself from the type: in Firebird an empty default takes the domain's,
// and nullability that came from the default-null setting takes the
// type's. The type lists the page's object for object types 2 and 6.
platform::Text ColumnHTMLLayout(HTMLGenerator& generator, TableDetail& table, UDTDetails* types,
                                const LinkDetail* self, int32_t objectType);

// One row per constraint; a referenced table of the run links to its page.
// "" for a table without constraints.
platform::Text ConstraintHTMLLayout(HTMLGenerator& generator, TableDetail& table, const TableDetails* allTables);

}  // namespace fendrake
