// Procedures of the shared corpus, parsed as the run parses them: their
// result sets, columns, data sources, calls and flags as the scripts say.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/analysis/batch/BatchClassifier.h"
#include "engine/analysis/text/CommentQuotes.h"
#include "engine/support/Batches.h"
#include "platform/Paths.h"
#include "tests/engine/CorpusFiles.h"
#include "tests/engine/analysis/AnalysisFixture.h"

namespace fendrake {
namespace {

namespace fs = std::filesystem;
using platform::T;
using platform::Text;
using Strings = std::vector<std::string>;

// Any list with items in order: the engine's general lists and result columns.
template <class List>
Strings Keys(const List& list) {
  Strings keys;
  for (const AttributeItemPtr& item : list.Items()) keys.push_back(platform::ToUtf8(item->Key));
  return keys;
}

Strings Names(const LinkDetails& list) {
  Strings names;
  for (const LinkDetailPtr& link : list.Members()) names.push_back(platform::ToUtf8(link->ObjectName));
  return names;
}

// Takes a script through the full path of a run, from file to text to batches to parsed
// procedures, where the other statement tests call single scans. ParseFile has to succeed before
// Proc can find anything.
class StatementCorpusTest : public testing::AnalysisTest {
 protected:
  // Parses one corpus file; false when the corpus is not there.
  bool ParseFile(const char* relative) {
    const fs::path file = testing::CorpusFolder() / relative;
    if (!fs::is_regular_file(file)) return false;
    Settings().ParseProcs = true;
    SetEngineDialect(testing::CorpusDialectOf(file));
    // The leading blank and line break let a keyword at the very start of the file be seen as one,
    // since the scans want a blank before it. A file that can't be read becomes empty text, so the
    // test then fails at its missing procedure instead of being skipped.
    Text text = T(" \r\n") + platform::ReplaceAll(platform::ReadTextFile(file).value_or(Text()), U"\t", U" ");
    // This changes the text in place and must come before the split, so that an apostrophe in a
    // comment isn't taken for the start of a literal.
    HideQuotesInComments(text);
    Batches batches;
    batches.Split(text, T(file.filename().string()));
    for (const BatchPtr& batch : batches.Items()) {
      // Only the working state is cleared between batches; the procedures already parsed stay, and
      // the tests look them up after the last batch.
      Run().State.ResetForBatch(false);
      ProcessBatch(Ctx(), batch->SQL);
    }
    return true;
  }
  // The tests assert the returned pointer before using it, so a procedure that wasn't parsed fails
  // there and isn't dereferenced.
  ProcDetailPtr Proc(const char* name) { return Procedures().Item(T(name)); }
};

// Both lists are compared in order, so a change in the order of reading fails as a missing name
// would.
struct ProcCase {
  const char* name;
  Strings columns;  // of result set "1"
  Strings sources;
};

TEST_F(StatementCorpusTest, NorthwindProcedures) {
  const char* file = "tsql2000/northwind/instnwnd.sql";
  // A missing corpus skips the test, so a checkout without it still passes.
  if (!ParseFile(file)) GTEST_SKIP() << testing::NoCorpusFile(file);
  const std::vector<ProcCase> cases = {
      {"Ten Most Expensive Products", {"TenMostExpensiveProducts", "UnitPrice"}, {"Products"}},
      {"Employee Sales by Country",
       {"Country", "LastName", "FirstName", "ShippedDate", "OrderID", "SaleAmount"},
       {"Orders", "Order Subtotals", "Employees"}},
      {"CustOrderHist", {"ProductName", "Total"}, {"Products", "Order Details", "Orders", "Customers"}},
      {"SalesByCategory", {"ProductName", "TotalPurchase"}, {"Order Details", "Orders", "Products", "Categories"}},
  };
  for (const ProcCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ProcDetailPtr proc = Proc(c.name);
    ASSERT_TRUE(proc);
    // The count is asserted first because the next line dereferences set "1".
    ASSERT_EQ(proc->ResultSets()->Count(), 1);
    EXPECT_EQ(Keys(*proc->ResultSets()->Item(T("1"))->Columns()), c.columns);
    // A view is a source under its own name: "Order Subtotals" is listed, not the table it reads.
    EXPECT_EQ(Names(*proc->DataSources()), c.sources);
    EXPECT_FALSE(proc->ChangesData);
  }
  // The log covers every batch of the file, so an error in any other object fails the test too.
  EXPECT_EQ(LogText().find("Cartalune encountered an error"), std::string::npos);
}

TEST_F(StatementCorpusTest, FirstResponderKitProcedures) {
  const char* file = "tsql2005/first-responder-kit/sp_Blitz.sql";
  if (!ParseFile(file)) GTEST_SKIP() << testing::NoCorpusFile(file);
  const ProcDetailPtr proc = Proc("dbo.sp_Blitz");
  ASSERT_TRUE(proc);
  EXPECT_TRUE(proc->Executes);
  EXPECT_TRUE(proc->UsesCursors);
  EXPECT_TRUE(proc->UsesTempTables);
  EXPECT_TRUE(proc->DynamicContent);
  // Calls are keyed as written, so either spelling is accepted.
  EXPECT_TRUE(proc->Execs()->Exists(T("sp_executesql")) || proc->Execs()->Exists(T("sys.sp_executesql")));
  // Non-zero is enough here, so the test doesn't depend on how many the script has.
  EXPECT_GT(proc->ResultSets()->Count(), 0);
  EXPECT_GT(proc->DataSources()->Count(), 0);
  EXPECT_EQ(LogText().find("Cartalune encountered an error"), std::string::npos);
}

}  // namespace
}  // namespace fendrake
