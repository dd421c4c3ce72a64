// A batch run of a project in online mode, on the fake database: a
// database the server lacks fails the run with a clear message, an empty
// one succeeds.
#include <gtest/gtest.h>

#include "FakeCatalogue.h"
#include "engine/run/online/TSQLExport.h"
#include "fendrake/Parser.h"
#include "tests/engine/run/ProjectRunFixture.h"

namespace fendrake {
namespace {

using platform::T;

class OnlineProjectRunTest : public ProjectRunTest {
 protected:
  void SetUp() override {
    ProjectRunTest::SetUp();
    SetCatalogueConnector([this](const ServerLogin&, const platform::Text&) -> std::unique_ptr<DatabaseCatalogue> {
      return std::make_unique<testing::FakeCatalogue>(db_);
    });
    WriteFile(Source() / "a.sql", "CREATE PROCEDURE a AS SELECT 1\nGO\n");
  }
  void TearDown() override {
    SetCatalogueConnector({});
    ProjectRunTest::TearDown();
  }

  // The run's error description, empty when it succeeded.
  std::string Run() {
    Parser parser;
    parser.SetProjectFile(T(WriteProject({{"OnlineMode", "1"}, {"SQLServerName", "(local)"},
                                          {"SQLDatabaseName", "pubs"}, {"SQLUserName", "sa"},
                                          {"SQLPassword", "Secr3t"}, {"ParseProcs", "1"}, {"HTMLOutput", "1"}},
                                         {"a.sql"})
                                .string()));
    try {
      parser.ProcessProject();
      return {};
    } catch (const EngineError& e) {
      return platform::ToUtf8(e.Description());
    }
  }

  testing::FakeCatalogue db_;
};

TEST_F(OnlineProjectRunTest, MissingDatabaseFailsTheRunAnEmptyOneSucceeds) {
  db_.Exists = false;
  const std::string failed = Run();
  EXPECT_NE(failed.find("The server [(local)] has no database [pubs]."), std::string::npos) << failed;
  db_.Exists = true;
  EXPECT_EQ(Run(), "");
  EXPECT_EQ(LogText().find("Secr3t"), std::string::npos);
}

}  // namespace
}  // namespace fendrake
