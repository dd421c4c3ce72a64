/*
 * Tests the HTML page of a table and the contents groups it is filed in. Each test sets up table
 * details in the run's model, writes the page through the generator into the output folder, and
 * then looks at the text read back, the files on disk or the error thrown. Contents entries are
 * checked after a write, because writing is what files them. References between tables have a step
 * of their own, which is run before the pages that show them are written.
 */
#include <filesystem>

#include "engine/model/TOCDataGroup.h"
#include "engine/run/RunContext.h"
#include "engine/run/pages/ListWriters.h"
#include "engine/run/pages/ProcedurePage.h"
#include "engine/run/pages/TablePage.h"
#include "tests/engine/run/pages/PageWriterFixture.h"

namespace {

using namespace fendrake;
using platform::T;
namespace fs = std::filesystem;

class TablePageTest : public PageWriterTest {
 protected:
  TablePageTest() : PageWriterTest("table-pages") {}

  // The page is read back under the same HTMLFileName it was written to, so no test needs to know
  // how the name is built. With fileInContents false the page is still written, but no contents
  // entry is made.
  std::string Write(TableDetail& table, bool fileInContents = true) {
    WriteTableHTML(*generator_, table.Name, table.HTMLFileName(), false, table, fileInContents);
    return Page(table.HTMLFileName());
  }
};

TEST_F(TablePageTest, ContentsGroupFollowsTheLocality) {
  struct Case {
    const char* name;
    int32_t locality;
    const char* group;
  } cases[] = {{"dbo.Orders", kLocalityPermanent, "Tables__User"},
               {"#work", kLocalityLocalTemporary, "Tables__Session temporary"},
               {"##shared", kLocalityGlobalTemporary, "Tables__Global temporary"},
               {"@t", kLocalityTableVariable, "Tables__Table variables"}};
  // The group follows the locality passed to Add: "#work" with kLocalityLocalTemporary belongs in
  // "Tables__Session temporary" and in "Tables", and has to be absent from the other three groups.
  // Entries of earlier passes stay in the contents, which does no harm because the four names
  // differ.
  for (const Case& c : cases) {
    TableDetailPtr table = Run().Model.Current.DocumentedTables->Add(T(c.name), T(""), true, c.locality);
    Write(*table);
    EXPECT_TRUE(Filed(c.group, table->Name)) << c.name;
    EXPECT_TRUE(Filed("Tables", table->Name)) << c.name;
    for (const Case& other : cases) {
      if (&other == &c) continue;
      EXPECT_FALSE(Filed(other.group, table->Name)) << c.name << " in " << other.group;
    }
  }
}

TEST_F(TablePageTest, PageShowsColumnsConstraintsListsAndMenu) {
  generator_->Settings().IncludeSource = true;
  TableDetailPtr customers = objects_->Table("dbo.Customers");
  TableDetailPtr orders = objects_->Table("dbo.Orders");
  orders->Description = T("What was ordered");
  orders->Source = T("CREATE TABLE dbo.Orders (Id int)");
  orders->Columns()->Add(T("CustId"))->DataType = T("int");
  ConstraintPtr key = orders->Constraints()->Add(T("FK_Orders_Customers"));
  key->ConstraintType = kConstraintForeignKey;
  key->ReferencedTable = T("dbo.Customers");
  key->Columns()->Add(T("CustId"), T(""));
  objects_->Index("ixOrders", "dbo.Orders");
  // Runs when the foreign key and the index are already in the model and before either page is
  // written, so that both pages can show what refers to what.
  LinkTablePageReferences(Run());
  const std::string page = Write(*orders);
  EXPECT_NE(page.find("<h1 class=\"clsObjectName\">dbo.Orders</h1>"), std::string::npos);
  EXPECT_NE(page.find("What was ordered"), std::string::npos);
  EXPECT_NE(page.find("CustId"), std::string::npos);
  EXPECT_NE(page.find("FK_Orders_Customers"), std::string::npos);
  EXPECT_NE(page.find(platform::ToUtf8(customers->HTMLFileName())), std::string::npos);
  EXPECT_NE(page.find("ixOrders"), std::string::npos);
  EXPECT_NE(page.find(platform::ToUtf8(orders->HTMLFileName() + T("_src.html"))), std::string::npos);
  // Template markers start with "##", so one left over means that a part of the page was not
  // filled in. The names used here contain no "##" of their own.
  EXPECT_EQ(page.find("##"), std::string::npos) << page;
  // The referred table lists the one that refers to it.
  EXPECT_NE(Write(*customers).find(platform::ToUtf8(orders->HTMLFileName())), std::string::npos);
}

TEST_F(TablePageTest, ExampleIsWrittenAndFiledOnlyWithTheContents) {
  TableDetailPtr table = objects_->Table("dbo.Orders");
  table->Example = T("SELECT * FROM dbo.Orders");
  // The write without contents has to come first: an entry made by the second write would stay and
  // spoil the two negative checks. The example page lands on disk even so.
  Write(*table, false);
  EXPECT_TRUE(fs::exists(out_ / platform::ToUtf8(table->HTMLFileName() + T("_EX.html"))));
  EXPECT_FALSE(Filed("Tables__Examples", table->Name));
  EXPECT_FALSE(Filed("Tables", table->Name));
  Write(*table, true);
  EXPECT_TRUE(Filed("Tables__Examples", table->Name));
  EXPECT_TRUE(Filed("Examples__Tables", table->Name));
}

TEST_F(TablePageTest, FailureNamesTheTableAndItsPage) {
  // This folder is not created, so the attempt to write the page fails and the error text can be
  // examined.
  generator_->Settings().DestinationPath = platform::PathText(out_ / "missing" / "folder");
  TableDetailPtr table = objects_->Table("dbo.Lost");
  try {
    Write(*table);
    FAIL() << "no error";
  } catch (const platform::EngineError& error) {
    const std::string text = platform::ToUtf8(error.Description());
    // A result of 0 from rfind with start 0 means that the text begins with this prefix.
    EXPECT_EQ(text.rfind("HTMLGenerator::WriteTableHTML::", 0), 0u) << text;
    EXPECT_NE(text.find(" :: Table [dbo.Lost] located in file [2_1.html]."), std::string::npos) << text;
  }
}

// A procedure's temporary table gets its page after the procedure's, named
// after its owner; the contents take it only when the run says so.
TEST_F(TablePageTest, LocalTablePageAndItsContentsEntry) {
  // Each pass uses a procedure name of its own, usp_load and then usp_filed. The display name
  // holds the procedure's name, so entries of one pass cannot answer for the other.
  for (const bool inContents : {false, true}) {
    generator_->Settings().IncludeTempObjectsInToC = inContents;
    ProcDetailPtr proc = objects_->Proc(inContents ? "usp_filed" : "usp_load");
    TableDetailPtr work = proc->TableDetails()->Add(T("#work"), T(""), true, 0);
    // Both procedures own a table called #work; the suffix puts the owner's key into the table's
    // key and so keeps the two apart.
    work->SetIndexKeySuffix(T("_") + proc->IndexKeyString());
    work->Columns()->Add(T("a"))->DataType = T("int");
    WriteProcHTML(*generator_, proc->Name, proc->HTMLFileName(), false, *proc);
    // Heading and contents entry both carry this longer name, with its two spaces after the colon,
    // and not the bare "#work".
    const Text display = T("#work used in procedure:  ") + proc->Name;
    const std::string page = Page(work->HTMLFileName());
    EXPECT_NE(page.find("<h1 class=\"clsObjectName\">" + platform::ToUtf8(display) + "</h1>"), std::string::npos)
        << page;
    EXPECT_EQ(Filed("Tables__Session temporary", display), inContents);
    EXPECT_EQ(Filed("Tables", display), inContents);
  }
}

}  // namespace
