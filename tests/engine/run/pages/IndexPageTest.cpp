#include <filesystem>

#include "engine/model/TOCDataGroup.h"
#include "engine/run/RunContext.h"
#include "engine/run/pages/IndexPage.h"
#include "engine/run/pages/ListWriters.h"
#include "engine/support/EngineDialect.h"
#include "tests/engine/run/pages/PageWriterFixture.h"

namespace {

using namespace fendrake;
using platform::T;

class IndexPageTest : public PageWriterTest {
 protected:
  IndexPageTest() : PageWriterTest("index-pages") {}

  IndexDetailPtr Index(const char* name, const char* table, std::initializer_list<const char*> columns) {
    IndexDetailPtr index = objects_->Index(name, table);
    for (const char* column : columns) index->Columns()->Add(T(column), {});
    return index;
  }
  // The page as the list writer builds it, against what the index is on.
  std::string Write(IndexDetail& index) {
    const IndexedObject on = FindIndexedObject(Run(), index);
    WriteIndexHTML(*generator_, index.Name, index.HTMLFileName(), false, index, on.Table.get(), on.View.get());
    return Page(index.HTMLFileName());
  }
  using PageWriterTest::Filed;
  bool Filed(const char* group, const char* entry) { return Filed(group, T(entry)); }
  static bool Has(const std::string& page, const std::string& text) { return page.find(text) != std::string::npos; }
};

TEST_F(IndexPageTest, EntryTextAndGroupsFollowTheKindOfIndex) {
  struct Case {
    const char* name;
    bool unique;
    int32_t clustering;
    bool xml;
    std::vector<const char*> groups;
  } cases[] = {
      {"IX_a", false, 1, false, {"Indices__Non clustered"}},
      {"IX_b", true, 0, false, {"Indices__Unique", "Indices__Clustered"}},
      {"IX_c", false, 2, true, {"Indices__XML", "Indices__Non clustered"}},
  };
  const char* all[] = {"Indices__XML", "Indices__Unique", "Indices__Clustered", "Indices__Non clustered"};
  for (const Case& c : cases) {
    IndexDetailPtr index = Index(c.name, "dbo.t", {"a"});
    index->Unique = c.unique;
    index->Clustering = c.clustering;
    index->IsXML = c.xml;
    const std::string page = Write(*index);
    const std::string entry = std::string(c.name) + " on dbo.t";
    EXPECT_TRUE(Has(page, "<p class=\"clsSectionHeader\">" + entry + "</p>")) << page;
    EXPECT_TRUE(Filed("Indices", entry.c_str())) << entry;
    for (const char* group : all) {
      const bool expected = std::find(c.groups.begin(), c.groups.end(), std::string(group)) != c.groups.end();
      EXPECT_EQ(Filed(group, entry.c_str()), expected) << entry << " in " << group;
    }
  }
}

TEST_F(IndexPageTest, ColumnsTakeTheDescriptionsOfTheTablesColumns) {
  TableDetailPtr table = objects_->Table("dbo.Orders");
  table->Columns()->Add(T("OrderDate"))->Description = T("When it was ordered");
  table->Columns()->Add(T("Customer"))->Description = T("Who ordered");
  IndexDetailPtr index = Index("IX_Orders", "Orders", {"OrderDate DESC", "Customer", "Missing"});
  index->Columns()->Item(T("Customer"))->Value = T("The buyer");
  const std::string page = Write(*index);
  // A sort word does not hide the column it sorts.
  EXPECT_TRUE(Has(page, "OrderDate DESC&nbsp;</td>  <td class='clsTableBorder'>When it was ordered")) << page;
  // The index's own description stays.
  EXPECT_TRUE(Has(page, "The buyer"));
  EXPECT_FALSE(Has(page, "Who ordered"));
  EXPECT_TRUE(Has(page, ">Missing&nbsp;"));
  // The object is the table, linked.
  EXPECT_TRUE(Has(page, platform::ToUtf8(table->HTMLFileName()))) << page;
  EXPECT_TRUE(Has(page, "> Table&nbsp;<")) << page;
  EXPECT_FALSE(Has(page, "##")) << page;
}

TEST_F(IndexPageTest, AnIndexOnAViewTakesTheViewsFirstResultSet) {
  ViewDetailPtr view = objects_->View("dbo.vOrders");
  view->ResultSets()->Add(U"1", {})->Columns()->Add(T("Total"), T("Sum of the lines"));
  view->ResultSets()->Add(U"2", {})->Columns()->Add(T("Other"), T("Not the first set"));
  IndexDetailPtr index = Index("IX_v", "dbo.vOrders", {"Total ASC", "Other"});
  const std::string page = Write(*index);
  EXPECT_TRUE(Has(page, "Sum of the lines")) << page;
  EXPECT_FALSE(Has(page, "Not the first set"));
  EXPECT_TRUE(Has(page, "> Data view&nbsp;<")) << page;
  // On nothing the run knows: the name as text under the caption of any
  // object.
  const std::string alone = Write(*Index("IX_x", "dbo.Elsewhere", {"a"}));
  EXPECT_TRUE(Has(alone, "> Object&nbsp;<")) << alone;
  EXPECT_TRUE(Has(alone, "<td class='clsTableBorderKey'>dbo.Elsewhere&nbsp;</td>")) << alone;
}

TEST_F(IndexPageTest, XMLColumnOnlyInTheDialectThatHasXMLIndices) {
  IndexDetailPtr index = Index("PX", "t", {"x"});
  index->IsXML = true;
  EXPECT_FALSE(Has(Write(*index), "> XML&nbsp;<"));
  SetEngineDialect(kDialectSqlServer2005);
  EXPECT_TRUE(Has(Write(*index), "> XML&nbsp;<"));
}

TEST_F(IndexPageTest, SourceLinkAndNoExample) {
  generator_->Settings().IncludeSource = true;
  IndexDetailPtr index = Index("IX_s", "t", {"a"});
  index->Source = T("CREATE INDEX IX_s ON t (a)");
  index->Example = T("SELECT a FROM t");
  const std::string page = Write(*index);
  EXPECT_TRUE(Has(page, platform::ToUtf8(index->HTMLFileName() + T("_src.html")))) << page;
  EXPECT_FALSE(std::filesystem::exists(out_ / platform::ToUtf8(index->HTMLFileName() + T("_EX.html"))));
}

TEST_F(IndexPageTest, FailureNamesTheIndexAndItsPage) {
  generator_->Settings().DestinationPath = platform::PathText(out_ / "missing" / "folder");
  IndexDetailPtr index = Index("IX_lost", "t", {"a"});
  try {
    Write(*index);
    FAIL() << "no error";
  } catch (const platform::EngineError& error) {
    const std::string text = platform::ToUtf8(error.Description());
    EXPECT_EQ(text.rfind("HTMLGenerator::WriteIndexHTML::", 0), 0u) << text;
    EXPECT_NE(text.find(" :: Index [IX_lost] located in file [" + platform::ToUtf8(index->HTMLFileName()) + "]."),
              std::string::npos)
        << text;
  }
}

TEST_F(IndexPageTest, IndexedColumnNameDropsOnlyASortWord) {
  const std::pair<const char*, const char*> cases[] = {
      {"b DESC", "b"}, {"b asc", "b"}, {"b", "b"}, {"Description", "Description"}, {"last name DESC", "last name"},
      {"DESC", "DESC"}, {"", ""}};
  for (const auto& [column, named] : cases) EXPECT_EQ(IndexedColumnName(T(column)), T(named)) << column;
}

}  // namespace
