#pragma once
// A table's definition read into the model: the column list of a CREATE
// TABLE (or of a table-valued function's returned table), the constraints
// of a column or of the table, and the clauses of an ALTER TABLE. The texts
// handed in are masked SQL.
#include <cstddef>
#include <vector>

#include "engine/model/Column.h"
#include "engine/model/TableDetail.h"

namespace fendrake {

// An index that a table's definition declares inline: its name, the words
// after the name that say its kind, and the text of its column list (a
// column's own index has none and covers that column).
struct InlineIndex {
  Text Name;
  Text Kind;
  Text Columns;
  Text ColumnName;
};
using InlineIndices = std::vector<InlineIndex>;

// Adds the columns and constraints of a list. With create the text is what
// follows the table's name and the list is its first expression; without,
// the text is one ADD clause of an ALTER TABLE. Inline indices go to
// indices when given.
void AddTableDetails(TableDetail& table, TextView text, TextView help, bool create,
                     InlineIndices* indices = nullptr);

// The constraints of a column's attributes (columnName set) or a
// table-level constraint (columnName empty). A default bound to a column
// also becomes that column's Value.
void ProcessConstraints(TableDetail& table, TextView text, TextView columnName, TextView help);

// The ADD, ALTER COLUMN and DROP clauses of an ALTER TABLE.
void AlterTableDefintion(TableDetail& table, TextView text, TextView help, InlineIndices* indices = nullptr);

// Fills a column from its definition without the name: type, nullability,
// identity, constraints and help.
void AddColumnDetails(Column& column, TextView definition, bool defaultNull, TableDetail& table, TextView help,
                      InlineIndices* indices = nullptr);

// A column name of a constraint or index list: cleaned (removed receives
// how many characters went) and without a trailing ASC or DESC.
Text StripSortOrder(TextView name, size_t& removed);

}  // namespace fendrake
