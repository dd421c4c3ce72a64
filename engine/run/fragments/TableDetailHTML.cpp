#include "engine/run/fragments/TableDetailHTML.h"

#include <array>

#include "engine/model/ObjectTypes.h"
#include "engine/model/TableDetails.h"
#include "engine/model/UDTDetails.h"
#include "engine/run/RunContext.h"
#include "engine/run/linking/TypeReferences.h"
#include "engine/support/EngineDialect.h"
#include "engine/support/HTMLText.h"
#include "engine/support/modErrorHandler.h"
#include "fendrake/HTMLGenerator.h"

namespace fendrake {

using platform::T;
using platform::Text;

namespace {

constexpr std::string_view kClass = "TableDetail";

// The type's page link; the column takes what the type says of it.
Text ColumnTypeCell(Column& column, UDTDetails* types, const LinkDetail* self, int32_t objectType) {
  const UDTDetailPtr type = types ? types->Find(column.DataType, true) : nullptr;
  if (!type) return HTMLName(column.DataType);
  if (EngineDialect() == kDialectFirebird && column.Value.empty()) column.Value = type->Default;
  if (column.DefaultNull) column.Nullable = type->Nullable;
  if (objectType == kTypeTable || objectType == kTypeFunction) AddTypeReference(*type, objectType, self);
  return type->HRef();
}

Text ConstraintTypeName(int32_t constraintType) {
  static constexpr std::array<const char*, 5> kNames = {"DEFAULT", "PRIMARY KEY", "FOREIGN KEY", "CHECK",
                                                        "UNIQUE KEY"};
  if (constraintType < 0 || constraintType >= static_cast<int32_t>(kNames.size())) return {};
  return T(kNames[static_cast<size_t>(constraintType)]);
}

Text ConstraintColumns(const Constraint& constraint) {
  Text out;
  const AttributesPtr& columns = constraint.ColumnsIfAny();
  if (!columns) return out;
  for (const auto& column : columns->Items()) {
    if (!out.empty()) out += T(" <br/> ");
    out += HTMLName(column->Key);
  }
  return out;
}

Text ReferencedTableCell(const Constraint& constraint, const TableDetails* allTables) {
  const TableDetailPtr target = allTables ? allTables->Find(constraint.ReferencedTable, true) : nullptr;
  return target ? target->HRef() : HTMLName(constraint.ReferencedTable);
}

}  // namespace

Text ColumnHTMLLayout(HTMLGenerator& generator, TableDetail& table, UDTDetails* types, const LinkDetail* self,
                      int32_t objectType) {
  return Guarded(kClass, "ColumnHTMLLayout", [&] {
    Text out;
    if (table.Columns()->Count() == 0) {
      WriteLog(T("Table [") + table.Name + T("] has been parsed with no columns."), 0);
      return out;
    }
    vossary::Column& format = generator.Context().Engine->Formatter().Column();
    out = format.Title(U"") + format.Header(U"");
    for (const auto& column : *table.Columns()) {
      const Text type = ColumnTypeCell(*column, types, self, objectType);
      format.TSQLRow(HTMLName(column->ColumnName), type, column->Nullable, SQLTextAsHTML(column->Value),
                     column->Description, column->Identity, column->IdentitySeed, column->IdentityStep, out);
    }
    out += format.Footer();
    return out;
  });
}

Text ConstraintHTMLLayout(HTMLGenerator& generator, TableDetail& table, const TableDetails* allTables) {
  return Guarded(kClass, "ConstraintHTMLLayout", [&] {
    Text out;
    if (table.Constraints()->Count() == 0) return out;
    vossary::Constraint& format = generator.Context().Engine->Formatter().Constraint();
    out = format.Title(U"") + format.Header(U"");
    for (const auto& constraint : *table.Constraints()) {
      format.Row(HTMLName(constraint->ConstraintName), ConstraintTypeName(constraint->ConstraintType),
                 ConstraintColumns(*constraint), SQLTextAsHTML(constraint->Value),
                 ReferencedTableCell(*constraint, allTables), constraint->Description, out);
    }
    out += format.Footer();
    return out;
  });
}

}  // namespace fendrake
