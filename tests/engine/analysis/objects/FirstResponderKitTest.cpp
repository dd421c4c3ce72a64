// The First Responder Kit procedures of the shared corpus (long bodies full
// of dynamic SQL, cursors, temporary tables and common table expressions)
// go through the whole body analysis without a failure, and what it records
// is plausible for them.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>

#include "engine/model/ViewDetails.h"
#include "tests/engine/CorpusFiles.h"
#include "tests/engine/analysis/AnalysisFixture.h"

namespace fendrake {
namespace {

namespace fs = std::filesystem;
using platform::T;

class FirstResponderKitTest : public testing::AnalysisTest {};

TEST_F(FirstResponderKitTest, EveryProcedureIsAnalysedWithoutFailure) {
  const fs::path folder = testing::CorpusFolder() / "tsql2005" / "first-responder-kit";
  if (!fs::is_directory(folder)) GTEST_SKIP() << testing::NoCorpusAt(folder);
  SetEngineDialect(kDialectSqlServer2005);
  Settings().ParseProcs = true;
  Settings().ParseViews = true;
  Settings().ParseTables = true;
  Settings().IncludeTemps = true;
  Settings().IncludeSource = true;
  Settings().ParseRaiseErrors = true;
  size_t files = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() != ".sql") continue;
    ++files;
    ProcessSqlFile(entry.path());
    const std::string name = entry.path().stem().string();
    const ProcDetailPtr proc = Procedures().Find(T(name), true);
    ASSERT_TRUE(proc) << name;
    std::cout << name << ": " << proc->DataModifications()->Count() << " tables changed, "
              << proc->DataSources()->Count() << " read, " << proc->ResultSets()->Count() << " result sets, "
              << proc->CTEDetails()->Count() << " common table expressions\n";
    EXPECT_GT(proc->DataModifications()->Count(), 0) << name;
    EXPECT_GT(proc->DataSources()->Count(), 0) << name;
    EXPECT_TRUE(proc->DynamicContent) << name;
  }
  EXPECT_EQ(files, 3u);
  const std::string log = LogText();
  EXPECT_EQ(log.find("Cartalune encountered an error"), std::string::npos);
  EXPECT_EQ(log.find("grew past"), std::string::npos);
}

// sp_Blitz raises its progress and permission messages with RAISERROR (246
// statements, many alike): the procedure lists them with their numbers,
// severities and texts.
TEST_F(FirstResponderKitTest, SpBlitzListsTheErrorsItRaises) {
  const fs::path file = testing::CorpusFolder() / "tsql2005" / "first-responder-kit" / "sp_Blitz.sql";
  if (!fs::exists(file)) GTEST_SKIP() << testing::NoCorpusAt(file);
  SetEngineDialect(kDialectSqlServer2005);
  Settings().ParseProcs = true;
  Settings().ParseRaiseErrors = true;
  ProcessSqlFile(file);
  const ProcDetailPtr proc = Procedures().Find(T("sp_Blitz"), true);
  ASSERT_TRUE(proc);
  const ErrorDetails& errors = *proc->RaiseErrors();
  std::cout << "sp_Blitz: " << errors.Count() << " distinct raised errors\n";
  EXPECT_GT(errors.Count(), 20);
  struct Expected {
    const char32_t* Text;
    const char32_t* Severity;
    const char32_t* State;
  };
  for (const Expected& expected : {Expected{U"User not SA, checking permissions", U"0", U"1"},
                                   Expected{U"The specified output server was not found", U"16", U"0"},
                                   Expected{U"Component %s is outdated", U"10", U"1"}}) {
    ErrorDetailPtr found;
    for (const ErrorDetailPtr& error : errors) {
      if (error->Text == expected.Text) found = error;
    }
    ASSERT_TRUE(found) << platform::ToUtf8(expected.Text);
    EXPECT_EQ(found->Id, 50000);
    EXPECT_EQ(found->Severity, expected.Severity);
    EXPECT_EQ(found->State, expected.State);
  }
}

// Words of comments ("update any rows that ...") were once read as the
// tables a statement changes.
TEST_F(FirstResponderKitTest, ChangedTablesHoldNoCommentWords) {
  const fs::path file = testing::CorpusFolder() / "tsql2005" / "first-responder-kit" / "sp_ineachdb.sql";
  if (!fs::is_regular_file(file)) GTEST_SKIP() << testing::NoCorpusAt(file);
  SetEngineDialect(kDialectSqlServer2005);
  Settings().ParseProcs = true;
  ProcessSqlFile(file);
  const ProcDetailPtr proc = Procedures().Find(T("sp_ineachdb"), true);
  ASSERT_TRUE(proc);
  EXPECT_GT(proc->DataModifications()->Count(), 0);
  for (const LinkDetailPtr& table : proc->DataModifications()->Members()) {
    for (const char* word : {"any", "rows", "the"}) {
      EXPECT_FALSE(platform::EqualsNoCase(table->ObjectName, T(word))) << platform::ToUtf8(table->ObjectName);
    }
  }
}

}  // namespace
}  // namespace fendrake
