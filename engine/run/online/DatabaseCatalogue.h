#pragma once
// What the exporter asks of a live database: the objects of each kind with
// owner and encrypted flag, their module texts, columns, parameters, keys,
// indexes, checks, defaults, foreign keys, permissions, trigger events,
// dependencies and extended properties, the roles with their members, the
// users and the logins. The server's catalogue answers through ODBC; tests
// answer from memory.
#include <memory>
#include <vector>

#include "platform/EngineError.h"
#include "platform/QueryRow.h"
#include "platform/Text.h"

namespace fendrake {

using platform::Text;

enum class CatalogueKind { Table, View, Procedure, Function, Trigger, Type, Role, User, Login };

// Function types as the server's scripting objects number them.
enum class FunctionKind { Scalar = 1, MultiStatement = 2, Inline = 3 };

struct CatalogueObject {
  Text Name;
  Text Owner;
  bool Encrypted = false;
  // Functions.
  FunctionKind Function = FunctionKind::Scalar;
  // Triggers: the table or view they belong to, their timing and events.
  Text ParentName;
  Text ParentOwner;
  bool AfterTrigger = false;
  bool InsteadOfTrigger = false;
  bool OnInsert = false;
  bool OnUpdate = false;
  bool OnDelete = false;
  // User defined types: the base type with its length ("varchar(11)") and
  // whether it takes NULL.
  Text BaseType;
  bool Nullable = true;
};

// A column of a table, a view or a table-valued function's result.
struct CatalogueColumn {
  Text Name;
  Text Type;       // the type's name
  Text Length;     // characters for the character types, else empty
  Text Precision;  // as the catalogue reports it
  Text Scale;
  bool Nullable = true;
  bool Identity = false;
  Text Default;   // the default's definition, "" for none
  Text Computed;  // a computed column's definition
};

// A parameter of a procedure or function, or an output of a function
// (name empty for a scalar function's return value).
struct CatalogueParameter {
  Text Name;
  Text Type;
  Text Length;
  bool Output = false;
};

// A primary or unique key, or an index.
struct CatalogueKey {
  Text Name;
  bool Primary = false;
  bool Unique = false;
  bool Clustered = false;
  std::vector<Text> Columns;
};

struct CatalogueCheck {
  Text Name;
  Text Definition;
};

struct CatalogueForeignKey {
  Text Name;
  std::vector<Text> Columns;
  Text ReferencedOwner;
  Text ReferencedTable;
  std::vector<Text> ReferencedColumns;
};

// "GRANT" or "DENY" of one permission ("SELECT", "EXECUTE", ...) to one
// user or role.
struct CataloguePermission {
  Text State;
  Text Permission;
  Text Grantee;
};

// An object another depends on: its type code ("P", "U", "FN" ...).
struct CatalogueDependency {
  Text Type;
  Text Name;
  Text Owner;
};

// An extended property; for parts of an object, the level-2 type and name.
struct CatalogueProperty {
  Text Name;
  Text Value;
  Text PartType;
  Text PartName;
};

struct CatalogueMember {
  Text Role;
  Text Member;
};

// The six property queries of a 2005 database, in the order they run.
enum class PropertyQuery { Types, Objects, DependentObjects, Columns, Parameters, Indexes };

class DatabaseCatalogue {
 public:
  virtual ~DatabaseCatalogue() = default;

  // Which catalogue forms to read (the exporter knows once it has the
  // server's version).
  virtual void SetMode2005(bool value) {}
  // False when the server has no database of the name connected to.
  virtual bool HasDatabase() = 0;
  // The server's version banner (@@version).
  virtual Text Version() = 0;
  // Every object of a kind that is not a system object (fixed roles left
  // out), by owner and name.
  virtual std::vector<CatalogueObject> Objects(CatalogueKind kind) = 0;
  // The definition of a view, procedure, function or trigger; "" when the
  // server keeps it encrypted.
  virtual Text ModuleText(const CatalogueObject& object) = 0;
  virtual std::vector<CatalogueColumn> Columns(const CatalogueObject& object) = 0;
  virtual std::vector<CatalogueParameter> Parameters(const CatalogueObject& object) = 0;
  // A function's return type (one nameless row) or its result columns.
  virtual std::vector<CatalogueParameter> Outputs(const CatalogueObject& object) = 0;
  // Primary and unique keys (indexes: Indexes).
  virtual std::vector<CatalogueKey> Keys(const CatalogueObject& object) = 0;
  virtual std::vector<CatalogueKey> Indexes(const CatalogueObject& object) = 0;
  virtual std::vector<CatalogueCheck> Checks(const CatalogueObject& object) = 0;
  virtual std::vector<CatalogueForeignKey> ForeignKeys(const CatalogueObject& object) = 0;
  virtual std::vector<CataloguePermission> Permissions(const CatalogueObject& object) = 0;
  virtual std::vector<CatalogueDependency> Dependencies(const CatalogueObject& object, bool mode2005) = 0;
  // The properties of an object (partType empty) or of its parts of one
  // level-2 type ("PARAMETER", "COLUMN", "CONSTRAINT", or "TRIGGER" with
  // partName), under level-1 type ("VIEW", "PROCEDURE", "TABLE" ...).
  virtual std::vector<CatalogueProperty> ExtendedProperties(const Text& owner, const Text& level1Type,
                                                            const Text& name, const Text& partType,
                                                            const Text& partName) = 0;
  // The rows of one of the 2005 property queries.
  virtual platform::QueryRows PropertyRows(PropertyQuery query) = 0;
  virtual std::vector<CatalogueMember> RoleMembers() = 0;
};

// A catalogue call whose failure leaves its part of a script empty: the
// scripting goes on with the next part.
template <class F>
auto Skipped(F&& call) -> decltype(call()) {
  try {
    return call();
  } catch (const platform::EngineError&) {
    return {};
  }
}

}  // namespace fendrake
