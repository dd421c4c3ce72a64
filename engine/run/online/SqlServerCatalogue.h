#pragma once
// The catalogue of a SQL Server database: system tables for 2000 and
// below, catalogue views for 2005 and later, the catalogue procedures
// (sp_columns, sp_pkeys ...) where both answer alike. Every name goes in as
// a bound parameter. The statements run through a query runner, the ODBC
// connection in a run and canned rows in tests.
#include <functional>

#include "engine/run/online/DatabaseCatalogue.h"

namespace fendrake {

using QueryRunner = std::function<platform::QueryRows(platform::TextView sql, const platform::QueryParameters&)>;

class SqlServerCatalogue : public DatabaseCatalogue {
 public:
  SqlServerCatalogue(QueryRunner runner, Text database);

  void SetMode2005(bool value) override { mode2005_ = value; }

  bool HasDatabase() override;
  Text Version() override;
  std::vector<CatalogueObject> Objects(CatalogueKind kind) override;
  Text ModuleText(const CatalogueObject& object) override;
  std::vector<CatalogueColumn> Columns(const CatalogueObject& object) override;
  std::vector<CatalogueParameter> Parameters(const CatalogueObject& object) override;
  std::vector<CatalogueParameter> Outputs(const CatalogueObject& object) override;
  std::vector<CatalogueKey> Keys(const CatalogueObject& object) override;
  std::vector<CatalogueKey> Indexes(const CatalogueObject& object) override;
  std::vector<CatalogueCheck> Checks(const CatalogueObject& object) override;
  std::vector<CatalogueForeignKey> ForeignKeys(const CatalogueObject& object) override;
  std::vector<CataloguePermission> Permissions(const CatalogueObject& object) override;
  std::vector<CatalogueDependency> Dependencies(const CatalogueObject& object, bool mode2005) override;
  std::vector<CatalogueProperty> ExtendedProperties(const Text& owner, const Text& level1Type, const Text& name,
                                                    const Text& partType, const Text& partName) override;
  platform::QueryRows PropertyRows(PropertyQuery query) override;
  std::vector<CatalogueMember> RoleMembers() override;

  // The statement text of a query, for tests and the log.
  static const char* PropertyQueryText(PropertyQuery query);

 private:
  platform::QueryRows Run(const char* sql, const platform::QueryParameters& parameters = {});

  QueryRunner runner_;
  Text database_;
  bool mode2005_ = false;
};

}  // namespace fendrake
