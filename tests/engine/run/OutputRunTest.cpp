// The output stage inside a batch run: a page that cannot be written does
// not stop the run, and the run still ends as a failure.
#include <gtest/gtest.h>

#include "fendrake/Parser.h"
#include "tests/engine/run/ProjectRunFixture.h"

namespace {

using platform::T;
using platform::Text;

class OutputRunTest : public ProjectRunTest {};

TEST_F(OutputRunTest, ABatchRunWithAFailedPageGoesOnAndThenFails) {
  WriteFile(Source() / "a.sql",
            "CREATE PROCEDURE dbo.Broken AS SELECT 1\nGO\nCREATE PROCEDURE dbo.Fine AS SELECT 2\nGO\n");
  // The first procedure's page cannot be created.
  std::filesystem::create_directories(Output() / "1_1.html");
  fendrake::Parser parser;
  parser.SetLoggingLevel(-1);
  parser.SetProjectFile(T(WriteProject({{"Procs", "1"}, {"HTMLOutput", "1"}}, {"a.sql"}).string()));
  try {
    parser.ProcessProject();
    FAIL() << "a run with a failed page is no success";
  } catch (const platform::EngineError& error) {
    EXPECT_EQ(error.Number(), static_cast<int32_t>(0x80040005u));
    EXPECT_NE(error.Description().find(T("1 pages could not be written.")), Text::npos);
  }
  EXPECT_TRUE(std::filesystem::exists(Output() / "1_2.html"));
  const std::string log = LogText();
  const size_t report = log.find("The following SQL objects were affected:");
  ASSERT_NE(report, std::string::npos);
  EXPECT_NE(log.find("dbo.Broken (Stored procedures)", report), std::string::npos);
  // The steps after the pages still ran.
  EXPECT_NE(log.find("Processing completed.", report), std::string::npos);
}

}  // namespace
