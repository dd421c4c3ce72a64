/*
 * Connects to a SQL Server and writes the definitions of one database as script files into a
 * folder. ExportDatabase opens a catalogue through the connector, checks that the database exists,
 * creates the folder and passes both to DatabaseScripter, which does the scripting in a fixed
 * order. The server mode is settled first, because it decides how the catalogue is asked and where
 * extended properties go. Catalogue errors while scripting are logged and cost only the item at
 * hand, whereas a failed connection or a missing database throws.
 */
#include "engine/run/online/TSQLExport.h"

#include <algorithm>
#include <cstdlib>
#include <set>

#include "engine/run/online/ObjectScripts.h"
#include "engine/run/online/ScriptFileNames.h"
#include "engine/run/online/SqlServerCatalogue.h"
#include "engine/run/online/SyntheticScripts.h"
#include "engine/support/modErrorHandler.h"
#include "platform/HostHook.h"
#include "platform/OdbcConnection.h"
#include "platform/Paths.h"

namespace fendrake {
namespace {

using platform::T;
using platform::TextView;

// Holds an empty function until SetCatalogueConnector fills it. The static sits inside the
// function, so it is built on first use, whatever the order in which other statics start up.
CatalogueConnector& ConnectorOverride() {
  static CatalogueConnector connector;
  return connector;
}

// A failing catalogue call leaves its object out; the scripting goes on.
template <class F>
void Step(const Text& what, F&& step) {
  // Only EngineError is caught; any other exception ends the export. Whatever the step had already
  // assigned before the error is kept.
  try {
    step();
  } catch (const EngineError& e) {
    WriteLog(T("Scripting ") + what + T(" failed: ") + e.Description(), 0);
  }
}

// A failed listing looks the same to callers as a database without such objects: they get an empty
// list and move on.
std::vector<CatalogueObject> ObjectsOf(DatabaseCatalogue& catalogue, CatalogueKind kind) {
  std::vector<CatalogueObject> objects;
  Step(T("the object list"), [&] { objects = catalogue.Objects(kind); });
  return objects;
}

Text Named(const CatalogueObject& object) { return U"[" + object.Owner + U"].[" + object.Name + U"]"; }

// Maps the folder once and keeps one ScriptFileNames for the whole run, so the names of all object
// files come from the same instance. The fixed names do not pass through it.
class FolderWriter {
 public:
  explicit FolderWriter(const Text& folder) : folder_(platform::MapPath(folder)) {}

  // A file of the fixed set ("tables.sql" ...).
  void WriteFixed(const char* name, const Text& text) { Write(T(name), text); }
  // A file named after an object: "proc_" owner "." name and the like.
  void WriteObject(const Text& stem, const Text& text) { Write(names_.Name(stem), text); }
  std::filesystem::path PathOf(const char* name) const { return folder_ / name; }

 private:
  void Write(const Text& name, const Text& text) {
    const auto path = folder_ / platform::ToUtf8(name);
    // A failed write is logged, not thrown, so the remaining files are still attempted.
    if (!platform::WriteTextFileUtf8(path, text)) WriteLog(T("The script file [") + name + T("] could not be written."), 0);
  }

  std::filesystem::path folder_;
  ScriptFileNames names_;
};

class DatabaseScripter {
 public:
  DatabaseScripter(DatabaseCatalogue& catalogue, const Text& folder) : catalogue_(catalogue), out_(folder) {}

  void Run(const Text& database) {
    Text version;
    // If this call fails, version stays empty and ServerModeOf decides the mode from the empty
    // text.
    Step(T("the version"), [&] { version = catalogue_.Version(); });
    mode2005_ = ServerModeOf(version) == ServerMode::Sql2005;
    // Has to come before the first object list, so that all later catalogue calls are made in the
    // right mode.
    catalogue_.SetMode2005(mode2005_);
    WriteLog(T("Processing database: ") + database, 1);
    Tables();
    // Triggers looks parents up in this set, so it has to be filled before Triggers runs.
    for (const auto& view : ObjectsOf(catalogue_, CatalogueKind::View)) views_.insert({view.Owner, view.Name});
    Modules(CatalogueKind::View, "view_", "VIEW");
    Modules(CatalogueKind::Procedure, "proc_", "PROCEDURE");
    Modules(CatalogueKind::Function, "udf_", "FUNCTION");
    Types();
    Triggers();
    Roles();
    if (mode2005_) Step(T("the extended properties"), [&] { WriteExtendedProperties(catalogue_, platform::PathText(out_.PathOf("xprops.sql"))); });
  }

 private:
  Text Properties(const CatalogueObject& object, const Text& level1Type, const CatalogueObject* trigger = nullptr) {
    // In 2005 mode all properties go to "xprops.sql" at the end of Run; returning them here as
    // well would write each one twice.
    if (mode2005_) return {};
    return GetExtendedPropertyScript(catalogue_, object, level1Type, trigger);
  }

  void Tables() {
    const auto tables = ObjectsOf(catalogue_, CatalogueKind::Table);
    if (tables.empty()) return;
    Text first;
    Text second;
    for (const auto& table : tables) {
      platform::LetHostRun();
      // The right-hand side is complete before it is appended, so an error in either call leaves
      // no half table in the text. The constraints are a step of their own: if they fail, the
      // table itself is kept.
      Step(Named(table), [&] { first += TableScript(catalogue_, table) + Properties(table, U"TABLE"); });
      Step(Named(table), [&] { second += TableConstraintsScript(catalogue_, table); });
    }
    // All tables come before all constraints, so a foreign key can refer to a table that stands
    // later in the list.
    out_.WriteFixed("tables.sql", first + second);
  }

  Text Synthetic(CatalogueKind kind, const CatalogueObject& object, const Text& level1Type) {
    if (kind == CatalogueKind::View) return EncryptedViewScript(catalogue_, object, mode2005_) + Properties(object, level1Type);
    if (kind == CatalogueKind::Procedure) {
      return EncryptedProcedureScript(catalogue_, object, mode2005_) + Properties(object, level1Type);
    }
    // The view and procedure texts above already end with "go" and take their properties directly;
    // a function text does not and needs the separator.
    return EncryptedFunctionScript(catalogue_, object, mode2005_) + SeparatedProperties(Properties(object, level1Type));
  }

  // Puts "go" on its own line before the properties, so that they do not become part of the
  // function or trigger body. Without properties nothing is added.
  static Text SeparatedProperties(const Text& properties) {
    return properties.empty() ? Text() : Text(kCrLf) + U" go " + Text(kCrLf) + properties + Text(kCrLf);
  }

  void Modules(CatalogueKind kind, const char* prefix, const char* level1) {
    const Text level1Type = T(level1);
    for (const auto& object : ObjectsOf(catalogue_, kind)) {
      platform::LetHostRun();
      Step(Named(object), [&] {
        // The file is written as the last act of the step, so an error in any call before it
        // leaves no file for the object rather than a partial one.
        Text text = object.Encrypted ? Synthetic(kind, object, level1Type)
                                     : ModuleScript(catalogue_, object) + Properties(object, level1Type);
        // Index statements follow for every view, encrypted or not.
        if (kind == CatalogueKind::View) text += IndexesScript(catalogue_, object);
        out_.WriteObject(T(prefix) + object.Owner + U"." + object.Name, text);
      });
    }
  }

  void Types() {
    Text text;
    for (const auto& type : ObjectsOf(catalogue_, CatalogueKind::Type)) {
      platform::LetHostRun();
      text += TypeScript(type);
    }
    if (!text.empty()) out_.WriteFixed("UDTs.sql", text);
  }

  void Triggers() {
    for (const auto& trigger : ObjectsOf(catalogue_, CatalogueKind::Trigger)) {
      platform::LetHostRun();
      Step(Named(trigger), [&] {
        // Only the owner and name are filled in, which is all that the property lookup reads from
        // the parent.
        CatalogueObject parent;
        parent.Owner = trigger.ParentOwner;
        parent.Name = trigger.ParentName;
        // A parent that is not among the listed views is taken as a table. The properties of a
        // trigger are stored under its parent, so a wrong word here would make the lookup miss
        // them.
        const Text level1Type = views_.count({parent.Owner, parent.Name}) ? U"VIEW" : U"TABLE";
        const Text text = (trigger.Encrypted ? GetEncryptedTriggerScript(catalogue_, trigger, mode2005_)
                                             : ModuleScript(catalogue_, trigger)) +
                          SeparatedProperties(Properties(parent, level1Type, &trigger));
        // The name holds both parent and trigger: tAudit on dbo.Orders gives
        // "trg_dbo.Orders_dbo.tAudit".
        out_.WriteObject(U"trg_" + parent.Owner + U"." + parent.Name + U"_" + trigger.Owner + U"." + trigger.Name, text);
      });
    }
  }

  void Roles() {
    std::vector<CatalogueMember> members;
    // Fetched once and handed to each role. If the call fails the list is empty and the roles are
    // still scripted.
    Step(T("the role members"), [&] { members = catalogue_.RoleMembers(); });
    Text text;
    for (const auto& role : ObjectsOf(catalogue_, CatalogueKind::Role)) text += RoleScript(role, members);
    for (const auto& user : ObjectsOf(catalogue_, CatalogueKind::User)) text += UserScript(user);
    for (const auto& login : ObjectsOf(catalogue_, CatalogueKind::Login)) text += LoginScript(login);
    if (!text.empty()) out_.WriteFixed("roles.sql", text);
  }

  DatabaseCatalogue& catalogue_;
  FolderWriter out_;
  bool mode2005_ = false;
  std::set<std::pair<Text, Text>> views_;
};

Text Trimmed(TextView text) { return platform::TrimBlanks(text); }

}  // namespace

// Splits "host,port" at the first comma: " db1 , 1433" gives Host "db1" and Port "1433". Without a
// comma Port stays empty. An empty host, "." and "(local)" all become localhost, so ",1433" means
// port 1433 on this machine.
ServerAddress ServerAddressOf(const Text& server) {
  const Text trimmed = Trimmed(server);
  ServerAddress address;
  const size_t comma = trimmed.find(U',');
  address.Host = Trimmed(TextView(trimmed).substr(0, comma));
  if (comma != Text::npos) address.Port = Trimmed(TextView(trimmed).substr(comma + 1));
  if (address.Host.empty() || address.Host == U"." || platform::EqualsNoCase(address.Host, U"(local)")) {
    address.Host = U"localhost";
  }
  return address;
}

CatalogueConnector SqlServerConnector() {
  return [](const ServerLogin& login, const Text& database) -> std::unique_ptr<DatabaseCatalogue> {
    // Shared, because std::function needs a copyable callable. The runner holds the connection,
    // which therefore lives as long as the catalogue that uses it.
    auto connection = std::make_shared<platform::OdbcConnection>();
    const ServerAddress address = ServerAddressOf(login.Server);
    platform::OdbcConnectionString text;
    text.Add(U"Driver", U"FreeTDS");
    text.Add(U"Server", address.Host);
    if (!address.Port.empty()) text.Add(U"Port", address.Port);
    text.Add(U"ClientCharset", U"UTF-8");
    // A protocol version named: the driver then keeps to the login time
    // limit (the server still answers with its own, older, version). Left
    // to find one itself, it waits for ever on a server that never answers.
    // One set in the environment (TDSVER) is the user's choice.
    if (!std::getenv("TDSVER")) text.Add(U"TDS_Version", U"7.4");
    if (login.User.empty()) {
      // FreeTDS's integrated login takes the user's Kerberos ticket.
      text.Add(U"Trusted_Connection", U"Yes");
    } else {
      text.Add(U"UID", login.User);
      text.Add(U"PWD", login.Password, true);
    }
    // A negative limit becomes 0 before the cast; -1 would otherwise turn into 4294967295. The
    // limit is set before Connect so that it covers the login.
    connection->SetTimeLimit(static_cast<unsigned>(std::max(login.TimeLimit, 0)));
    connection->Connect(text);
    // The database name goes to the catalogue and not into the connection string, so a login can
    // succeed for a database that does not exist. HasDatabase settles that afterwards.
    return std::make_unique<SqlServerCatalogue>(
        [connection](TextView sql, const platform::QueryParameters& parameters) {
          return connection->Query(sql, parameters);
        },
        database);
  };
}

void SetCatalogueConnector(CatalogueConnector connector) { ConnectorOverride() = std::move(connector); }

// The connector is copied when the object is built; a later SetCatalogueConnector affects only
// objects made after it.
TSQLExport::TSQLExport() : connector_(ConnectorOverride() ? ConnectorOverride() : SqlServerConnector()) {}

std::unique_ptr<DatabaseCatalogue> TSQLExport::ConnectToDB(const ServerLogin& login, const Text& database) {
  try {
    return connector_(login, database);
  } catch (const EngineError& e) {
    Text description = e.Description();
    if (login.User.empty()) {
      description += T("  No user name is set, so the login is integrated (Kerberos): run kinit for a ticket, or "
                       "give a user name.");
    }
    WriteLog(T("ConnectToDB, Database connect [") + login.Server + T("] had error: ") + description, 0);
    // The low 16 bits of the original number are kept under the connect base, so 0x80040E4D
    // contributes 0x0E4D.
    throw EngineError(kErrConnectBase | (e.Number() & 0xFFFF), T("Cartalune"),
                      T("Error connecting to database [") + login.Server + T("].  ") + description);
  }
}

std::unique_ptr<platform::PrivateFolder> TSQLExport::ExportDatabase(const ServerLogin& login, const Text& database) {
  const auto catalogue = ConnectToDB(login, database);
  // Asked before the folder is created, so a wrong name leaves nothing on disk.
  if (!catalogue->HasDatabase()) {
    throw EngineError(kErrNoDatabase, T("Cartalune"),
                      T("The server [") + login.Server + T("] has no database [") + database + T("]."));
  }
  auto folder = std::make_unique<platform::PrivateFolder>("cartalune-sql-");
  ScriptDatabase(platform::PathText(folder->Path()), database, *catalogue);
  // The caller takes over the folder, while the catalogue and its connection end here. Objects
  // that failed are missing from the folder and appear only in the log.
  return folder;
}

bool TSQLExport::ScriptDatabase(const Text& folder, const Text& database, DatabaseCatalogue& catalogue) {
  DatabaseScripter(catalogue, folder).Run(database);
  return true;
}

}  // namespace fendrake
