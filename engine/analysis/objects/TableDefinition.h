#pragma once
// A table's definition read into the model: the column list of a CREATE
// TABLE (or of a table-valued function's returned table), the constraints
// of a column or of the table, and the clauses of an ALTER TABLE. The texts
// handed in are masked SQL.
#include <cstddef>

#include "engine/model/Column.h"
#include "engine/model/TableDetail.h"

namespace fendrake {

// Adds the columns and constraints of a list. With create the text is what
// follows the table's name and the list is its first expression; without,
// the text is one ADD clause of an ALTER TABLE.
void AddTableDetails(TableDetail& table, TextView text, TextView help, bool create);

// The constraints of a column's attributes (columnName set) or a
// table-level constraint (columnName empty). A default bound to a column
// also becomes that column's Value.
void ProcessConstraints(TableDetail& table, TextView text, TextView columnName, TextView help);

// The ADD, ALTER COLUMN and DROP clauses of an ALTER TABLE.
void AlterTableDefintion(TableDetail& table, TextView text, TextView help);

// Fills a column from its definition without the name: type, nullability,
// identity, constraints and help.
void AddColumnDetails(Column& column, TextView definition, bool defaultNull, TableDetail& table, TextView help);

// A column name of a constraint or index list: cleaned (removed receives
// how many characters went) and without a trailing ASC or DESC.
Text StripSortOrder(TextView name, size_t& removed);

}  // namespace fendrake
