#pragma once
// The create statements of objects whose source the server reveals, in the
// form the parsers read for both SQL Server dialects: one statement per
// batch, each followed by a "GO" line; tables with their columns, keys,
// indexes, checks, defaults and foreign keys; permissions as GRANT and
// DENY; types through sp_addtype, roles through sp_addrole; logins by name
// only. Every name is bracketed, every text quoted (SqlNames.h).
#include "engine/run/online/DatabaseCatalogue.h"

namespace fendrake {

// CREATE TABLE with the columns (defaults inline), its permissions and its
// primary and unique keys.
Text TableScript(DatabaseCatalogue& catalogue, const CatalogueObject& table);
// The table's other indexes, checks and foreign keys.
Text TableConstraintsScript(DatabaseCatalogue& catalogue, const CatalogueObject& table);
// A view's, procedure's, function's or trigger's own text and a GO line,
// then its permissions.
Text ModuleScript(DatabaseCatalogue& catalogue, const CatalogueObject& object);
// GRANT and DENY statements on the object.
Text PermissionsScript(DatabaseCatalogue& catalogue, const CatalogueObject& object);
// CREATE INDEX for each index of a table or view that is not a key.
Text IndexesScript(DatabaseCatalogue& catalogue, const CatalogueObject& object);
Text TypeScript(const CatalogueObject& type);
Text RoleScript(const CatalogueObject& role, const std::vector<CatalogueMember>& members);
Text UserScript(const CatalogueObject& user);
Text LoginScript(const CatalogueObject& login);

}  // namespace fendrake
