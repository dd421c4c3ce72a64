// The ODBC connection runs for real against the SQLite ODBC driver: the
// same wide calls, bound parameters and chunked reads that the SQL Server
// driver gets.
#include "platform/OdbcConnection.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "../ScratchFolder.h"
#include "../SilentListener.h"
#include "platform/EngineError.h"

namespace platform {
namespace {

class OdbcSqliteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    OdbcConnectionString text;
    text.Add(U"Driver", U"SQLite3");
    text.Add(U"Database", PathText(folder_ / "test.db"));
    try {
      db_.Connect(text);
    } catch (const EngineError& e) {
      // IM002: the driver manager knows no such driver.
      if (e.Description().find(U"IM002") != Text::npos) {
        GTEST_SKIP() << "the SQLite ODBC driver is not installed (scripts/install-deps)";
      }
      FAIL() << ToUtf8(e.Description());
    }
    db_.Query(U"create table t (id integer, txt text)");
  }
  static Text PathText(const std::filesystem::path& p) { return FromUtf8(p.string()); }

  ScratchFolder folder_{"odbc"};
  OdbcConnection db_;
};

TEST_F(OdbcSqliteTest, BoundValuesRoundTripWhole) {
  Text big(100 * 1024, U'x');
  big[0] = U'\u00e9';
  big.back() = U'\U0001F600';
  const std::vector<std::optional<Text>> values = {T("O'Neil; drop table t; --"), T("Gr\u00fc\u00dfe \u0416 \u65e5"),
                                                   big, std::nullopt, Text()};
  for (size_t i = 0; i < values.size(); ++i) {
    db_.Query(U"insert into t (id, txt) values (?, ?)", {ToText(static_cast<long long>(i)), values[i]});
  }
  const QueryRows rows = db_.Query(U"select id, txt as Body from t where id >= ? order by id", {T("0")});
  ASSERT_EQ(rows.size(), values.size());
  for (size_t i = 0; i < values.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rows[i].Field(U"ID"), ToText(static_cast<long long>(i)));
    EXPECT_EQ(rows[i].IsNull(U"body"), !values[i].has_value());
    EXPECT_EQ(rows[i].Field(U"BODY"), values[i].value_or(Text()));
  }
  EXPECT_EQ(rows[2].Field(U"body").size(), big.size());
  EXPECT_THROW(rows[0].Field(U"missing"), EngineError);
  EXPECT_EQ(db_.Query(U"select txt from t where txt = ?", {T("O'Neil; drop table t; --")}).size(), 1u);
}

TEST_F(OdbcSqliteTest, FailedStatementCarriesSqlState) {
  try {
    db_.Query(U"select * from no_such_table");
    FAIL() << "no error";
  } catch (const EngineError& e) {
    EXPECT_EQ(e.Number(), kErrOdbc);
    EXPECT_EQ(e.Description().rfind(U"SQLSTATE ", 0), 0u) << ToUtf8(e.Description());
    EXPECT_NE(e.Description().find(U"no_such_table"), Text::npos) << ToUtf8(e.Description());
  }
}

TEST(OdbcConnectionTest, FailedConnectNeverShowsThePassword) {
  for (const char* driver : {"SQLite3", "No Such Driver"}) {
    OdbcConnectionString text;
    text.Add(U"Driver", T(driver));
    text.Add(U"Database", U"/nonexistent-folder/sub/none.db");
    text.Add(U"PWD", U"s3cret;Pw}d", true);
    OdbcConnection db;
    try {
      db.Connect(text);
      FAIL() << "connected";
    } catch (const EngineError& e) {
      EXPECT_EQ(e.Description().find(U"s3cret"), Text::npos) << ToUtf8(e.Description());
      EXPECT_EQ(e.Source().find(U"s3cret"), Text::npos);
      EXPECT_EQ(e.Description().rfind(U"SQLSTATE ", 0), 0u) << ToUtf8(e.Description());
    }
    EXPECT_FALSE(db.Connected());
  }
}

// A secret is masked where it stands in the connection text, and the
// whole text where a message repeats it; a short password ("e") leaves the
// rest of a message alone.
TEST(OdbcConnectionTest, ValuesAreBracedAndSecretsRedacted) {
  OdbcConnectionString text;
  text.Add(U"Server", U"host;Database=other");
  text.Add(U"PWD", U"a}b", true);
  text.Add(U"UID", U"sa");
  EXPECT_EQ(text.Value(), U"Server={host;Database=other};PWD={a}}b};UID=sa;");
  EXPECT_EQ(text.Redacted(U"login failed with PWD={a}}b} at " + text.Value()), U"login failed with PWD=**** at ****");

  OdbcConnectionString shortSecret;
  shortSecret.Add(U"Server", U"db");
  shortSecret.Add(U"PWD", U"e", true);
  EXPECT_EQ(shortSecret.Redacted(U"The server rejected the login; given: PWD=e;UID=x"),
            U"The server rejected the login; given: PWD=****;UID=x");
  EXPECT_EQ(shortSecret.Redacted(U"Server=db;PWD=e;"), U"****");
}

// A server that takes the connection and never answers: the login gives up
// at the time limit instead of holding the run for ever.
TEST(OdbcConnectionTest, ASilentServerFailsTheLoginAtTheTimeLimit) {
  const SilentListener server;
  OdbcConnectionString text;
  text.Add(U"Driver", U"FreeTDS");
  text.Add(U"Server", U"127.0.0.1");
  text.Add(U"Port", ToText(static_cast<long long>(server.Port())));
  // With a protocol version named, as the engine names it: without one the
  // driver ignores the login limit.
  text.Add(U"TDS_Version", U"7.4");
  text.Add(U"UID", U"sa");
  text.Add(U"PWD", U"pw", true);
  OdbcConnection db;
  db.SetTimeLimit(1);
  try {
    db.Connect(text);
    FAIL() << "connected to a server that never answered";
  } catch (const EngineError& e) {
    if (e.Description().find(U"IM002") != Text::npos) GTEST_SKIP() << "the FreeTDS ODBC driver is not installed";
    EXPECT_FALSE(db.Connected());
  }
}

TEST(OdbcConnectionTest, QueryWithoutConnectionRaises) {
  OdbcConnection db;
  EXPECT_THROW(db.Query(U"select 1"), EngineError);
}

// A real server only when the environment names a connection.
TEST(OdbcConnectionTest, LiveServerAnswersVersion) {
  const char* named = std::getenv("CARTALUNE_TEST_ODBC");
  if (!named || !*named) GTEST_SKIP() << "CARTALUNE_TEST_ODBC names no connection";
  OdbcConnectionString text;
  text.Add(U"DSN", T(named));
  OdbcConnection db;
  db.Connect(text);
  const QueryRows rows = db.Query(U"select ver=@@version");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_FALSE(rows[0].Field(U"ver").empty());
}

}  // namespace
}  // namespace platform
