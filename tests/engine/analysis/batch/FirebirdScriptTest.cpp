// A Firebird script through the splitter and the batch classifier, as the
// run reads it: text and names that look like statements define, raise and
// change nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "tests/engine/analysis/AnalysisFixture.h"

namespace fendrake {
namespace {

namespace fs = std::filesystem;
using platform::T;

std::set<Text> ModifiedTables(ProcDetail& object) {
  std::set<Text> names;
  for (const LinkDetailPtr& link : object.DataModifications()->Members()) names.insert(link->ObjectName);
  return names;
}

class FirebirdScriptTest : public testing::AnalysisTest {
 protected:
  void SetUp() override {
    AnalysisTest::SetUp();
    SetEngineDialect(kDialectFirebird);
    Settings().ParseProcs = true;
    Settings().ParseTables = true;
    Settings().ParseGeneric = true;
    Settings().ParseRaiseErrors = true;
    Settings().UseExtendedProperties = true;
    ProcessSqlFile(fs::path(CARTALUNE_FIXTURES_DIR) / "firebird" / "text-and-names.sql");
  }
};

TEST_F(FirebirdScriptTest, AScriptInACommentDefinesNothingAndIsTheDescription) {
  ASSERT_EQ(Procedures().Count(), 1);
  const ProcDetailPtr procedure = Procedures().Find(T("PC"));
  ASSERT_TRUE(procedure);
  const Text description = procedure->Description;
  EXPECT_EQ(description.rfind(U"Example:", 0), 0u) << platform::ToUtf8(description);
  EXPECT_NE(description.find(U"create or alter procedure Q(x integer)"), Text::npos) << platform::ToUtf8(description);
  EXPECT_EQ(description.substr(description.size() - 4), T("done")) << platform::ToUtf8(description);
}

// A message joined from literals shows their joined text, not blanks
// where the || stood.
TEST_F(FirebirdScriptTest, OnlyTheExceptionStatementRaises) {
  const ProcDetailPtr procedure = Procedures().Find(T("PC"));
  ASSERT_TRUE(procedure);
  ASSERT_EQ(procedure->RaiseErrors()->Count(), 2);
  const ErrorDetailPtr missing = procedure->RaiseErrors()->Members()[0];
  EXPECT_EQ(missing->Name, T("E_MISSING"));
  EXPECT_EQ(missing->Text, T("Unexpected exception during load"));
  const ErrorDetailPtr many = procedure->RaiseErrors()->Members()[1];
  EXPECT_EQ(many->Name, T("E_MANY"));
  EXPECT_EQ(many->Text, T("Found exception names twice"));
}

TEST_F(FirebirdScriptTest, ADescriptionThatTellsOfADropDropsNothing) {
  const TableDetailPtr table = Run().Model.Current.DocumentedTables->Find(T("T1"));
  ASSERT_TRUE(table);
  EXPECT_EQ(table->Description, T("Reload: drop table T1 first"));
}

TEST_F(FirebirdScriptTest, UpdateOrInsertChangesTheTableAfterInto) {
  const ProcDetailPtr procedure = Procedures().Find(T("PC"));
  ASSERT_TRUE(procedure);
  EXPECT_EQ(ModifiedTables(*procedure), std::set<Text>{T("T1")});
  const ProcDetails& generics = *Run().Model.Current.DocumentedGenerics;
  ASSERT_EQ(generics.Count(), 1);
  EXPECT_EQ(ModifiedTables(*generics.Members().front()), std::set<Text>{T("T1")});
}

// ON COMMIT DELETE ROWS tells when the rows of a global temporary table go:
// the batch changes no table "ROWS", so it is no generic batch; nor is the
// table documented (the README says so).
TEST_F(FirebirdScriptTest, AGlobalTemporaryTableChangesNoTableRows) {
  for (const ProcDetailPtr& generic : *Run().Model.Current.DocumentedGenerics) {
    EXPECT_EQ(ModifiedTables(*generic).count(T("ROWS")), 0u);
  }
  EXPECT_FALSE(Run().Model.Current.DocumentedTables->Exists(T("G")));
}

}  // namespace
}  // namespace fendrake
