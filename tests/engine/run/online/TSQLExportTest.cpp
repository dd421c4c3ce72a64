/*
 * Checks the export of a whole database to script files, from the connection to the text of the
 * files. Most tests give ScriptDatabase a FakeCatalogue and read back what it wrote to a scratch
 * folder; one installs a connector so that ExportDatabase opens a copy of that catalogue, and the
 * last two use the real connector against local ports. The catalogue's banner decides between the
 * 2000 and 2005 forms. A connector set by a test must be removed before its fixture goes away.
 */
#include "engine/run/online/TSQLExport.h"

#include <gtest/gtest.h>

#include <set>

#include "../GeneratorFixture.h"
#include "FakeCatalogue.h"
#include "tests/SilentListener.h"

namespace fendrake {
namespace {

using platform::T;
using testing::FakeCatalogue;

class TSQLExportTest : public GeneratorTest {
 protected:
  void TearDown() override {
    // A test's connector captures the fixture, which is destroyed after this call, so it must not
    // be left in place for the next test. The base class cleans up last.
    SetCatalogueConnector({});
    SetLogMask(0);
    GeneratorTest::TearDown();
  }

  // Gives bare names in a set, because a directory is listed in no fixed order.
  std::set<std::string> Files() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(out_.Path())) names.insert(entry.path().filename());
    return names;
  }
  std::string File(const std::string& name) const { return platform::ReadFileBytes(out_ / name).value_or("<none>"); }
  void Script() { TSQLExport().ScriptDatabase(platform::PathText(out_.Path()), U"pubs", db_); }

  FakeCatalogue db_;
  ScratchFolder out_{"export"};
};

// Fills a small database with ordinary objects and with awkward ones: names that hold brackets,
// quotes or slashes, encrypted objects, and a procedure that cannot be read.
void AddSample(FakeCatalogue& db) {
  auto& table = db.Add(CatalogueKind::Table, "dbo", "T");
  CatalogueColumn id = testing::PlainColumn(U"id", U"int");
  id.Identity = true;
  id.Nullable = false;
  CatalogueColumn name = testing::PlainColumn(U"na]me", U"varchar", U"20");
  name.Default = U"('x')";
  table.Columns = {id, name};
  table.Keys = {{U"PK_T", true, false, true, {U"id"}}};
  // PK_T is listed both as a key and as an index, and it is expected below as a constraint of the
  // table.
  table.Indexes = {{U"PK_T", false, true, true, {U"id"}}, {U"ix_name", false, false, false, {U"na]me"}}};
  table.Checks = {{U"CK_T", U"([id] > 0)"}};
  table.ForeignKeys = {{U"FK_T", {U"id"}, U"dbo", U"R", {U"rid"}}};
  // The second action is not a plain permission word, and no part of it may reach the script.
  table.Permissions = {{U"GRANT", U"SELECT", U"public"}, {U"DENY", U"DELETE; drop", U"x"}};
  table.Properties = {{U"MS_Description", U"the T", U"", U""}};
  auto& view = db.Add(CatalogueKind::View, "dbo", "v", {}, true);
  view.Indexes = {{U"ix_v", true, true, false, {U"a"}}};
  db.Add(CatalogueKind::Procedure, "dbo", "p", U"create procedure dbo.p as select 1");
  // The slashes would lead out of the export folder if the name were used as a path.
  db.Add(CatalogueKind::Procedure, "dbo", "../evil/x", U"create procedure [dbo].[../evil/x] as select 1");
  db.Add(CatalogueKind::Procedure, "dbo", "gone", U"create procedure dbo.gone as select 1");
  // Reading this procedure fails, which must cost only its own file.
  db.Failing.insert(U"gone");
  db.Add(CatalogueKind::Function, "dbo", "f", U"create function dbo.f() returns int as begin return 1 end");
  auto& trigger = db.Add(CatalogueKind::Trigger, "dbo", "tr", {}, true);
  trigger.Object.ParentOwner = U"dbo";
  trigger.Object.ParentName = U"T";
  trigger.Object.AfterTrigger = trigger.Object.OnUpdate = true;
  trigger.Properties = {{U"MS_Description", U"on update", U"TRIGGER", U"tr"}};
  auto& type = db.Add(CatalogueKind::Type, "dbo", "ssn");
  type.Object.BaseType = U"varchar(11)";
  type.Object.Nullable = false;
  db.Add(CatalogueKind::Role, "", "rev'iewers");
  db.Members = {{U"rev'iewers", U"ann"}};
  db.Add(CatalogueKind::User, "", "ann");
  db.Add(CatalogueKind::Login, "", "ann");
}

TEST_F(TSQLExportTest, WritesTheFileSetOfA2000Database) {
  AddSample(db_);
  SetLogMask(1);
  Script();
  // The unreadable procedure has no file, the slashes became underscores, and there is no
  // xprops.sql, which belongs to the 2005 mode. Roles, users and logins share roles.sql.
  EXPECT_EQ(Files(), (std::set<std::string>{"UDTs.sql", "proc_dbo..._evil_x.sql", "proc_dbo.p.sql", "roles.sql",
                                            "tables.sql", "trg_dbo.T_dbo.tr.sql", "udf_dbo.f.sql", "view_dbo.v.sql"}));
  const std::string tables = File("tables.sql");
  // Each part is looked for on its own, so this loop does not fix the order of the statements
  // within the file.
  for (const char* part :
       {"CREATE TABLE [dbo].[T] (\r\n\t[id] [int] IDENTITY (1, 1) NOT NULL ,\r\n\t[na]]me] [varchar] (20) NULL DEFAULT ('x')\r\n)\r\nGO\r\n",
        "GRANT SELECT ON [dbo].[T] TO [public]\r\nGO\r\n",
        "ALTER TABLE [dbo].[T] WITH NOCHECK ADD CONSTRAINT [PK_T] PRIMARY KEY CLUSTERED ([id])\r\nGO\r\n",
        "exec sp_addextendedproperty N'MS_Description', N'the T',  'USER', N'dbo', 'TABLE', N'T'\r\n",
        "CREATE INDEX [ix_name] ON [dbo].[T] ([na]]me])\r\nGO\r\n",
        "ALTER TABLE [dbo].[T] ADD CONSTRAINT [CK_T] CHECK ([id] > 0)\r\nGO\r\n",
        "ALTER TABLE [dbo].[T] ADD CONSTRAINT [FK_T] FOREIGN KEY ([id]) REFERENCES [dbo].[R] ([rid])\r\nGO\r\n"}) {
    EXPECT_NE(tables.find(part), std::string::npos) << part << "\n" << tables;
  }
  // This shows that the permission "DELETE; drop" was left out.
  EXPECT_EQ(tables.find("drop"), std::string::npos);
  // The encrypted view's synthetic text, then its index.
  EXPECT_EQ(File("view_dbo.v.sql"),
            "create view [dbo].[v]  with encryption as \r\ngo\r\nCREATE UNIQUE INDEX [ix_v] ON [dbo].[v] ([a])\r\nGO\r\n");
  // A readable object is written with its own text, and only the GO line is added.
  EXPECT_EQ(File("proc_dbo.p.sql"), "create procedure dbo.p as select 1\r\nGO\r\n");
  // The file name carries the table as well as the trigger, and the property names the table as
  // the level above the trigger.
  EXPECT_EQ(File("trg_dbo.T_dbo.tr.sql"),
            " create trigger [dbo].[tr] on [dbo].[T] with encryption  after update as set nocount on \r\n go \r\n"
            "exec sp_addextendedproperty N'MS_Description', N'on update',  'USER', N'dbo', 'TABLE', N'T', 'TRIGGER', "
            "N'tr'\r\n\r\n");
  EXPECT_EQ(File("UDTs.sql"), "exec sp_addtype N'ssn', N'varchar(11)', N'NOT NULL'\r\nGO\r\n");
  // The role is created before its member is added, and the quote in its name is doubled in both
  // calls.
  EXPECT_EQ(File("roles.sql"),
            "exec sp_addrole N'rev''iewers'\r\nGO\r\nexec sp_addrolemember N'rev''iewers', N'ann'\r\nGO\r\n"
            "exec sp_grantdbaccess N'ann'\r\nGO\r\nexec sp_grantlogin N'ann'\r\nGO\r\n");
  EXPECT_NE(LogText().find("Processing database: pubs"), std::string::npos);
  EXPECT_NE(LogText().find("Scripting [dbo].[gone] failed"), std::string::npos);
}

TEST_F(TSQLExportTest, A2005DatabaseGetsItsPropertiesFile) {
  // The banner alone switches the mode; the script run must then pass it on to the catalogue,
  // which Mode2005 records.
  db_.Banner = T("Microsoft SQL Server 2005 - 9.00.1399.06 (Intel X86)");
  Script();
  EXPECT_TRUE(db_.Mode2005);
  // No views, no tables: no view files and no "tables.sql"; an empty
  // database still gets its (empty) properties file.
  EXPECT_EQ(Files(), (std::set<std::string>{"xprops.sql"}));
  EXPECT_EQ(File("xprops.sql"), "");
}

TEST_F(TSQLExportTest, ExportGoesToAPrivateFolderAndAMissingDatabaseIsAnError) {
  AddSample(db_);
  // The exporter owns the catalogue it gets, so each connection receives a copy. The copy is made
  // at connection time, so the change to db_.Exists further down is seen by the second export.
  SetCatalogueConnector([this](const ServerLogin&, const Text&) {
    auto copy = std::make_unique<FakeCatalogue>(db_);
    return std::unique_ptr<DatabaseCatalogue>(std::move(copy));
  });
  // Declared outside the block so that the path can still be checked after the folder object is
  // gone.
  std::filesystem::path kept;
  {
    const auto folder = TSQLExport().ExportDatabase({U"srv", U"sa", U"pw"}, U"pubs");
    kept = folder->Path();
    EXPECT_TRUE(std::filesystem::exists(kept / "proc_dbo.p.sql"));
    // Only the owner may enter the folder, since it holds the text of the database's code.
    EXPECT_EQ(std::filesystem::status(kept).permissions() & std::filesystem::perms::all, std::filesystem::perms::owner_all);
    // The folder's path must not give away the name of the database.
    EXPECT_EQ(kept.string().find("pubs"), std::string::npos);
  }
  // The returned object owns the folder and removes it, with its files, at the end of the block.
  EXPECT_FALSE(std::filesystem::exists(kept));
  db_.Exists = false;
  try {
    TSQLExport().ExportDatabase({U"srv", U"sa", U"pw"}, U"nodb");
    // FAIL records the failure and returns; it does not throw, so the handler below sees only the
    // exporter's own error.
    FAIL() << "no error";
  } catch (const EngineError& e) {
    EXPECT_EQ(e.Description(), U"The server [srv] has no database [nodb].");
  }
}

TEST_F(TSQLExportTest, ServerTextGivesHostAndPort) {
  const struct {
    const char* server;
    const char* host;
    // An empty text, a dot and "(local)" in any letter case mean this machine. A comma splits off
    // the port, while an instance name stays part of the host.
    const char* port;
  } cases[] = {{"", "localhost", ""},           {".", "localhost", ""},          {"(LOCAL)", "localhost", ""},
               {"(local),1533", "localhost", "1533"}, {"db.example,1433", "db.example", "1433"},
               {"host\\inst", "host\\inst", ""}};
  for (const auto& c : cases) {
    const ServerAddress address = ServerAddressOf(T(c.server));
    EXPECT_EQ(address.Host, T(c.host)) << c.server;
    EXPECT_EQ(address.Port, T(c.port)) << c.server;
  }
}

// The real connector: nothing listens on port 1, so the driver fails at
// once; the error names the server, never the password, and an integrated
// login says how to get a ticket.
TEST_F(TSQLExportTest, FailedConnectionNamesTheServerNotThePassword) {
  // An empty user name asks for an integrated login. The password is given in both cases, so
  // neither message may contain it.
  for (const char* user : {"sa", ""}) {
    try {
      TSQLExport().ConnectToDB({U"127.0.0.1,1", T(user), U"Secr3t-pw"}, U"pubs");
      FAIL() << "connected";
    } catch (const EngineError& e) {
      EXPECT_EQ(e.Source(), U"Cartalune");
      // Searching backwards from position 0 can match only at the start, so this tests for a
      // prefix.
      EXPECT_EQ(e.Description().rfind(U"Error connecting to database [127.0.0.1,1].  ", 0), 0u)
          << platform::ToUtf8(e.Description());
      EXPECT_EQ(e.Description().find(U"Secr3t"), Text::npos);
      // Checked both ways: the hint about kinit must be there for the integrated login and must be
      // absent for "sa".
      EXPECT_EQ(e.Description().find(U"kinit") != Text::npos, *user == '\0') << platform::ToUtf8(e.Description());
    }
  }
  EXPECT_EQ(LogText().find("Secr3t"), std::string::npos);
  EXPECT_NE(LogText().find("ConnectToDB, Database connect [127.0.0.1,1] had error: "), std::string::npos);
}

// The real connector against a server that takes the connection and never
// answers: the login gives up at the run's time limit and the run goes on
// to fail, instead of waiting for ever.
TEST_F(TSQLExportTest, ASilentServerFailsTheLoginAtTheTimeLimit) {
  const SilentListener listener;
  const Text server = T("127.0.0.1,") + platform::ToText(static_cast<long long>(listener.Port()));
  ServerLogin login{server, U"sa", U"pw"};
  login.TimeLimit = 1;
  try {
    TSQLExport().ConnectToDB(login, U"pubs");
    FAIL() << "connected to a server that never answered";
  } catch (const EngineError& e) {
    // IM002 is the ODBC state for a driver that cannot be found. The login was then never tried,
    // so there is no time limit to check.
    if (e.Description().find(U"IM002") != Text::npos) GTEST_SKIP() << "the FreeTDS ODBC driver is not installed";
    // HYT00 is the ODBC state for an expired timeout; any other state would mean that the login
    // failed for another reason.
    EXPECT_NE(e.Description().find(U"HYT00"), Text::npos) << platform::ToUtf8(e.Description());
  }
}

}  // namespace
}  // namespace fendrake
