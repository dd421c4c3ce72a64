// The views of the shared corpus through the batch classifier: how many
// each sample database defines, in file order, and what pubs' one view
// returns and reads (skipped without the corpus).
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/engine/CorpusFiles.h"
#include "tests/engine/analysis/AnalysisFixture.h"

namespace fendrake {
namespace {

namespace fs = std::filesystem;
using platform::T;

class ViewCorpusTest : public testing::AnalysisTest {
 protected:
  // The switches are set on top of the base fixture's own set-up, so the base call comes first.
  void SetUp() override {
    AnalysisTest::SetUp();
    Settings().ParseProcs = true;
    Settings().ParseViews = true;
    Settings().ParseTables = true;
    Settings().IncludeTemps = true;
  }
  // Returns false with nothing processed when the file is not in the corpus folder, so that a test
  // can skip rather than fail. The dialect is taken from the path before the file is read, because
  // one test runs scripts of several dialects in turn.
  bool Process(const char* relative) {
    const fs::path file = testing::CorpusFolder() / relative;
    if (!fs::is_regular_file(file)) return false;
    SetEngineDialect(testing::CorpusDialectOf(file));
    ProcessSqlFile(file);
    return true;
  }
  ViewDetails& Views() { return *Run().Model.Current.DocumentedViews; }
  // Keeps the list's order, so a comparison with a vector checks the sequence as well as the
  // names.
  template <class List>
  static std::vector<Text> Keys(const List& list) {
    std::vector<Text> keys;
    for (const auto& item : list.Items()) keys.push_back(item->Key);
    return keys;
  }
};

TEST_F(ViewCorpusTest, ViewsPerSampleDatabase) {
  struct Case {
    const char* file;
    int32_t views;
  } cases[] = {{"tsql2000/pubs/instpubs.sql", 1},
               {"tsql2000/northwind/instnwnd.sql", 16},
               {"tsql2005/adventureworks/instawdb.sql", 20},
               {"firebird/employee/employee.sql", 1},
               {"tsql2005/first-responder-kit/sp_BlitzWho.sql", 0}};
  for (const Case& c : cases) {
    // Emptied before each script, so the count below is that script's own and not a running total.
    Views().RemoveAll();
    // The skip returns from the whole test: the first script that is missing also leaves out the
    // cases after it.
    if (!Process(c.file)) GTEST_SKIP() << testing::NoCorpusFile(c.file);
    EXPECT_EQ(Views().Count(), c.views) << c.file;
    for (const ViewDetailPtr& view : Views()) {
      EXPECT_EQ(view->ObjectType, 4) << platform::ToUtf8(view->Name);
      // The contents entry and the view must carry the same key, or a link from the contents would
      // lead to another page. The entry holds its key as UTF-8, hence the conversion before the
      // comparison.
      const TOCDatumPtr entry = Run().Model.ObjectIndex->Find(view->Name);
      ASSERT_TRUE(entry) << platform::ToUtf8(view->Name);
      EXPECT_EQ(platform::FromUtf8(entry->IndexKey()), view->IndexKeyString()) << platform::ToUtf8(view->Name);
    }
  }
}

TEST_F(ViewCorpusTest, PubsTitleviewReturnsItsColumnsFromThreeTables) {
  const char* file = "tsql2000/pubs/instpubs.sql";
  if (!Process(file)) GTEST_SKIP() << testing::NoCorpusFile(file);
  const ViewDetailPtr view = Views().Find(T("titleview"));
  ASSERT_TRUE(view);
  EXPECT_EQ(view->IndexKeyString(), T("4_1"));
  ASSERT_EQ(view->ResultSets()->Count(), 1);
  // Safe to dereference only because the count was asserted to be 1 just above.
  const ResultSetPtr set = *view->ResultSets()->begin();
  EXPECT_EQ(Keys(*set->Columns()), (std::vector<Text>{T("title"), T("au_ord"), T("au_lname"), T("price"),
                                                       T("ytd_sales"), T("pub_id")}));
  for (const char* table : {"authors", "titles", "titleauthor"}) {
    EXPECT_TRUE(view->DataSources()->Exists(T(table))) << table;
  }
}

TEST_F(ViewCorpusTest, NorthwindViewsInFileOrder) {
  const char* file = "tsql2000/northwind/instnwnd.sql";
  if (!Process(file)) GTEST_SKIP() << testing::NoCorpusFile(file);
  const ViewDetailPtr first = Views().Find(T("Customer and Suppliers by City"));
  const ViewDetailPtr subtotals = Views().Find(T("Order Subtotals"));
  ASSERT_TRUE(first && subtotals);
  EXPECT_EQ(first->IndexKeyString(), T("4_1"));
  // A key is the object type, an underscore and a running number. Views are type 4, so 4_1 is the
  // first view numbered and 4_10 the tenth.
  EXPECT_EQ(subtotals->IndexKeyString(), T("4_10"));
}

}  // namespace
}  // namespace fendrake
