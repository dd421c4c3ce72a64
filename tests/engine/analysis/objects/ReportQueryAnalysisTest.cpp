// The analysis of a report query's command text through the batch
// classifier: findings on the query, and what a dynamic string adds.
#include "engine/analysis/objects/ObjectParsers.h"
#include "engine/model/ReportDetail.h"
#include "tests/engine/analysis/AnalysisFixture.h"

namespace fendrake::testing {
namespace {

using platform::T;

class ReportQueryTest : public AnalysisTest {
 protected:
  ReportQueryDetailPtr Analyse(const char* sql) {
    report_.Name = T("Sales");
    ReportQueryDetailPtr query = report_.Add(T("q"), U"");
    Text text = T(" \r\n") + T(sql);
    HideQuotesInComments(text);
    Run().State.ResetForBatch(false);
    Ctx().StartLinkLists();  // the file reader starts them once per report
    *Ctx().CurrentObjectName = T("q");
    ProcessBatch(Ctx(), text, false, {}, {}, query);
    return query;
  }

  ReportDetail report_;
};

TEST_F(ReportQueryTest, TheCommandsFindingsReachTheQuery) {
  Settings().IncludeSource = true;
  const auto query = Analyse("begin tran\r\nupdate dbo.Orders set a = 1\r\nexec dbo.Audit\r\nexec sp_addtype x");
  EXPECT_TRUE(query->ChangesData);
  EXPECT_TRUE(query->Transactional);
  EXPECT_TRUE(query->Executes);
  EXPECT_TRUE(query->Execs()->Exists(U"dbo.Audit"));
  EXPECT_FALSE(query->Execs()->Exists(U"sp_addtype"));
  EXPECT_TRUE(query->DataModifications()->Exists(U"dbo.Orders"));
  EXPECT_NE(query->Source.text().find(U"update dbo.Orders"), Text::npos);
}

// A dynamic string is analysed on fresh working lists; what it finds is
// added to the query, not put in place of what the command found.
TEST_F(ReportQueryTest, ADynamicStringAddsToTheQuery) {
  Settings().IncludeDynamicSQLCreate = true;
  const auto query = Analyse("exec dbo.First\r\nexec ('create procedure P as exec dbo.Second')");
  EXPECT_TRUE(query->Execs()->Exists(U"dbo.First"));
  EXPECT_TRUE(query->Execs()->Exists(U"dbo.Second"));
  EXPECT_TRUE(query->Executes);
}

}  // namespace
}  // namespace fendrake::testing
