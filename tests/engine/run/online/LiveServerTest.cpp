// Runs only when CARTALUNE_TEST_ODBC names an ODBC data source of a SQL
// Server: the catalogue's statements against the real catalogue, and the
// export of the data source's database.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/run/online/SqlServerCatalogue.h"
#include "engine/run/online/TSQLExport.h"
#include "platform/OdbcConnection.h"
#include "platform/Paths.h"
#include "platform/PrivateFolder.h"

namespace fendrake {
namespace {

using platform::T;

TEST(LiveServerTest, CatalogueAndExportAnswer) {
  const char* named = std::getenv("CARTALUNE_TEST_ODBC");
  // An unset and an empty variable both skip the test, so a machine without a server reports no
  // failure.
  if (!named || !*named) GTEST_SKIP() << "CARTALUNE_TEST_ODBC names no connection";
  auto connection = std::make_shared<platform::OdbcConnection>();
  platform::OdbcConnectionString text;
  text.Add(U"DSN", T(named));
  connection->Connect(text);
  // Asks the server which database the data source opened, so the catalogue and the export below
  // work on that one.
  const auto current = connection->Query(U"select db_name() as name");
  ASSERT_EQ(current.size(), 1u);
  SqlServerCatalogue catalogue(
      [connection](platform::TextView sql, const platform::QueryParameters& parameters) {
        return connection->Query(sql, parameters);
      },
      current[0].Field(U"name"));
  ASSERT_TRUE(catalogue.HasDatabase());
  // The mode follows the server's own version text and is set before the first listing.
  catalogue.SetMode2005(ServerModeOf(catalogue.Version()) == ServerMode::Sql2005);
  for (auto kind : {CatalogueKind::Table, CatalogueKind::View, CatalogueKind::Procedure, CatalogueKind::Function,
                    CatalogueKind::Trigger, CatalogueKind::Type, CatalogueKind::Role, CatalogueKind::User}) {
    // The contents depend on the server, so the check is only that each kind's statement runs
    // without an error.
    EXPECT_NO_THROW(catalogue.Objects(kind));
  }
  platform::PrivateFolder folder("cartalune-live-");
  EXPECT_TRUE(TSQLExport().ScriptDatabase(platform::PathText(folder.Path()), current[0].Field(U"name"), catalogue));
}

}  // namespace
}  // namespace fendrake
