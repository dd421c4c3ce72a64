#pragma once
// Scripts a live SQL Server database into SQL files that the ordinary file
// processing reads: one file per view, procedure, function and trigger,
// "tables.sql", "UDTs.sql", "roles.sql" and, for a 2005 server,
// "xprops.sql". Encrypted objects get synthetic definitions
// (SyntheticScripts.h). The files go into a private temporary folder that
// the caller owns and that is removed with it.
#include <functional>
#include <memory>

#include "engine/run/online/DatabaseCatalogue.h"
#include "engine/run/online/ServerVersion.h"
#include "platform/PrivateFolder.h"

namespace fendrake {

struct ServerLogin {
  Text Server;
  Text User;
  Text Password;  // never logged, never part of an error
  int32_t TimeLimit = 0;  // seconds the login and each query may take; 0: the driver's own
};

// Opens the catalogue of a database; raises EngineError (driver text, no
// connection string) when the server cannot be reached.
using CatalogueConnector = std::function<std::unique_ptr<DatabaseCatalogue>(const ServerLogin&, const Text& database)>;

// The connector of a real run: the FreeTDS ODBC driver.
CatalogueConnector SqlServerConnector();
// Tests put a fake database behind every later export (an empty function
// restores the real one).
void SetCatalogueConnector(CatalogueConnector connector);

// Error number of a failed connection (the object-error range).
inline constexpr int32_t kErrConnectBase = static_cast<int32_t>(0x80040000u);
// Error number of a database the server does not have.
inline constexpr int32_t kErrNoDatabase = static_cast<int32_t>(0x80040E37u);

class TSQLExport {
 public:
  TSQLExport();

  // Connects, scripts the database into a new private folder and returns
  // it. Raises when the connection fails or the server lacks the database.
  std::unique_ptr<platform::PrivateFolder> ExportDatabase(const ServerLogin& login, const Text& database);

  // The connection; a failure is logged and raised as "Error connecting to
  // database [server].  " and the driver's text.
  std::unique_ptr<DatabaseCatalogue> ConnectToDB(const ServerLogin& login, const Text& database);

  // Writes the file set into folder. A failing catalogue call leaves its
  // object or part out and the scripting goes on.
  bool ScriptDatabase(const Text& folder, const Text& database, DatabaseCatalogue& catalogue);

 private:
  CatalogueConnector connector_;
};

// The FreeTDS connection string's parts for a server text: "", "." and
// "(local)" are this machine; "host,port" gives the port.
struct ServerAddress {
  Text Host;
  Text Port;
};
ServerAddress ServerAddressOf(const Text& server);

}  // namespace fendrake
