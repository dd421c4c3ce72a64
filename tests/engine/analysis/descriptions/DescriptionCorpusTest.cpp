// The sample database's extended properties through the batch classifier:
// its tables and columns take their descriptions, the properties of other
// kinds are logged once each (skipped without the corpus).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tests/engine/CorpusFiles.h"
#include "tests/engine/analysis/AnalysisFixture.h"

namespace fendrake {
namespace {

namespace fs = std::filesystem;
using platform::T;

// Adds a way to count log lines by how they begin, because the full lines carry object names that
// the test does not list.
class DescriptionCorpusTest : public testing::AnalysisTest {
 protected:
  size_t LinesStartingWith(const char* head) const {
    const Text prefix = T(head);
    const std::vector<Text> lines = LogLines();
    return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const Text& line) {
      // Comparing at position 0 makes this a test of the start of the line, and a line shorter
      // than the prefix simply does not match.
      return line.compare(0, prefix.size(), prefix) == 0;
    }));
  }
};

TEST_F(DescriptionCorpusTest, AdventureWorksTablesAndColumnsAreDescribed) {
  const fs::path file = testing::CorpusFolder() / "tsql2005" / "adventureworks" / "instawdb.sql";
  // The corpus may not be installed. Skipping keeps the run green and states which file was looked
  // for.
  if (!fs::is_regular_file(file)) GTEST_SKIP() << testing::NoCorpusAt(file);
  SetEngineDialect(kDialectSqlServer2005);
  Settings().ParseTables = true;
  Settings().UseExtendedProperties = true;
  ProcessSqlFile(file);
  EXPECT_EQ(LinesStartingWith("Cartalune encountered an error"), 0u);
  // Seven calls stop at a level 0 kind that is not documented. The next check shows that five of
  // them are for a SCHEMA, which leaves two for other kinds.
  EXPECT_EQ(LinesStartingWith("The extended property level 0 operand of ["), 7u);
  EXPECT_EQ(LinesStartingWith("The extended property level 0 operand of [SCHEMA]"), 5u);
  // A line starting this way would mean a description whose table was not in the model, so zero
  // shows that each table was parsed before its properties arrived.
  EXPECT_EQ(LinesStartingWith("The table ["), 0u);
  EXPECT_EQ(LinesStartingWith("The column ["), 0u);
  EXPECT_EQ(LinesStartingWith("Attempt to obtain Enterprise Manager properties"), 0u);

  const TableDetails& tables = *Run().Model.Current.DocumentedTables;
  const TableDetailPtr address = tables.Find(T("Person.Address"));
  ASSERT_TRUE(address);
  EXPECT_EQ(address->Description, T("Street address information for customers, employees, and vendors."));
  EXPECT_EQ(address->Columns()->Find(T("AddressLine1"))->Description, T("First street address line."));
  const TableDetailPtr review = tables.Find(T("Production.ProductReview"));
  ASSERT_TRUE(review);
  EXPECT_EQ(review->Columns()->Find(T("EmailAddress"))->Description, T("Reviewer's e-mail address."));
  // Every table and column call found its object: one description each.
  size_t described = 0;
  for (const TableDetailPtr& table : tables) {
    // The comparison yields a bool, which adds 1 for a description that is not empty and 0
    // otherwise.
    described += !table->Description.empty();
    for (const ColumnPtr& column : *table->Columns()) described += !column->Description.empty();
  }
  // An exact total, so a lost description fails the test as surely as one given to an object that
  // should have none.
  EXPECT_EQ(described, 530u);
}

}  // namespace
}  // namespace fendrake
