/*
 * Builds function objects in a model, writes their HTML pages to a scratch folder and searches the
 * resulting text. A test fills in the function first, because Write renders what the object holds
 * at that moment and returns the page read back from disk. Some tests replace the function
 * template with a single placeholder, so that the whole page can be compared. Writing also has
 * effects beyond the page, which are checked too: contents groups, example pages, pages of local
 * tables and the references kept by a user-defined type.
 */
#include "engine/run/pages/FunctionPage.h"

#include <filesystem>

#include "engine/model/FunctionDetails.h"
#include "engine/model/ObjectTypes.h"
#include "engine/model/TOCDataGroup.h"
#include "engine/model/UDTDetails.h"
#include "engine/run/RunContext.h"
#include "engine/run/pages/ListWriters.h"
#include "engine/run/pages/TypePage.h"
#include "engine/support/EngineDialect.h"
#include "tests/engine/run/pages/PageWriterFixture.h"

namespace {

using namespace fendrake;
using platform::T;
namespace fs = std::filesystem;

bool Has(const std::string& page, const std::string& part) { return page.find(part) != std::string::npos; }

// A column of the parameter table.
std::string ColumnHeader(const char* caption) {
  // The blank before the caption and the missing closing tag are deliberate parts of the match: it
  // finds a header cell by the start of its text, so the same word elsewhere on the page does not
  // count.
  return std::string("<td align='center' class='clsTableHeader'> ") + caption;
}

class FunctionPageTest : public PageWriterTest {
 protected:
  FunctionPageTest() : PageWriterTest("function-pages") {}

  // Reads back the file named by the function itself, so a page written under another name would
  // not be found. Errors from the writer pass through to the caller.
  std::string Write(FunctionDetail& function) {
    WriteFunctionHTML(*generator_, function.Name, function.HTMLFileName(), false, function);
    return Page(function.HTMLFileName());
  }
  // The name is given without "@": the SQL Server page shows "ProductID" as "@ProductID", while
  // the Firebird page shows the name as it stands.
  static void AddParameter(FunctionDetail& function, const char* name, const char* type) {
    ParameterDetailPtr parameter = function.ParameterDetails()->Add(T(name), T(""));
    parameter->Name = T(name);
    parameter->DataType = T(type);
  }
  // A multi-statement function's returned table, as the parser stores it.
  static TableDetailPtr ReturnedTable(FunctionDetail& function, std::initializer_list<const char*> columns) {
    // The kind is set along with the table, so callers need only add what differs. Every column
    // gets the type int.
    function.FunctionType = kFunctionMultiStatementTable;
    function.DataType = T("TABLE");
    TableDetailPtr table = function.AddReturnedTable();
    for (const char* column : columns) table->Columns()->Add(T(column), T(""))->DataType = T("int");
    return table;
  }
};

// The kind and the flags file a function independently: f_busy is scalar with four flags set and
// so belongs to five groups, while f_none has neither and falls into Uncategorized.
TEST_F(FunctionPageTest, ContentsGroupsFollowTheKindAndWhatTheFunctionDoes) {
  // Every group is asked about for each function, so a function filed in a group too many fails as
  // surely as one left out.
  const char* all[] = {"Functions__Encrypted",    "Functions__Executes procedures", "Functions__Dynamic content",
                       "Functions__Inline table", "Functions__Multi-value table",   "Functions__Scalar",
                       "Functions__Uncategorized", "Functions__Transactional",     "Functions__Cursors"};
  struct Case {
    const char* name;
    void (*set)(FunctionDetail&);
    std::vector<std::string> groups;
  } cases[] = {
      {"f_none", [](FunctionDetail&) {}, {"Functions__Uncategorized"}},
      {"f_scalar", [](FunctionDetail& f) { f.FunctionType = kFunctionScalar; }, {"Functions__Scalar"}},
      {"f_inline", [](FunctionDetail& f) { f.FunctionType = kFunctionInlineTable; }, {"Functions__Inline table"}},
      {"f_multi",
       [](FunctionDetail& f) {
         f.FunctionType = kFunctionMultiStatementTable;
         f.Encrypted = true;
       },
       {"Functions__Multi-value table", "Functions__Encrypted"}},
      {"f_busy",
       [](FunctionDetail& f) {
         f.FunctionType = kFunctionScalar;
         f.Executes = f.DynamicContent = f.Transactional = f.UsesCursors = true;
       },
       {"Functions__Scalar", "Functions__Executes procedures", "Functions__Dynamic content",
        "Functions__Transactional", "Functions__Cursors"}},
  };
  for (const Case& c : cases) {
    FunctionDetailPtr function = objects_->Function(c.name);
    c.set(*function);
    Write(*function);
    EXPECT_TRUE(Filed("Functions", function->Name)) << c.name;
    for (const char* group : all) {
      // The vector holds std::string, so the search compares the text of the group and not the
      // pointer.
      const bool expected = std::find(c.groups.begin(), c.groups.end(), group) != c.groups.end();
      EXPECT_EQ(Filed(group, function->Name), expected) << c.name << " in " << group;
    }
  }
}

TEST_F(FunctionPageTest, PageShowsSyntaxParametersPropertiesAndData) {
  generator_->Settings().IncludeSource = true;
  // The dialect is set by a free function and not on the generator; it has to be in place before
  // Write, as it decides the "@" and the columns shown.
  SetEngineDialect(kDialectSqlServer2005);
  objects_->Table("Production.ProductInventory");
  FunctionDetailPtr function = objects_->Function("dbo.ufnGetStock", "Stock level");
  function->FunctionType = kFunctionScalar;
  function->DataType = T("int");
  function->Source = T("CREATE FUNCTION dbo.ufnGetStock ...");
  AddParameter(*function, "ProductID", "int");
  function->DataSources()->Add(T("Production.ProductInventory"), T(""));
  const std::string page = Write(*function);
  EXPECT_TRUE(Has(page, "<h1 class=\"clsObjectName\">dbo.ufnGetStock</h1>")) << page;
  EXPECT_TRUE(Has(page, "<b>dbo.ufnGetStock</b> ( @ProductID )")) << page;
  EXPECT_TRUE(Has(page, "Stock level"));
  EXPECT_TRUE(Has(page, "Production.ProductInventory"));
  EXPECT_TRUE(Has(page, ColumnHeader("Required"))) << "SQL Server parameters show whether they are required";
  EXPECT_FALSE(Has(page, ColumnHeader("Output"))) << "but a function has no output parameters";
  EXPECT_TRUE(Has(page, "Transactional")) << "the SQL Server properties";
  EXPECT_TRUE(Has(page, "_src.html")) << "the source link is offered";
  // A "##" left anywhere would be a placeholder of the template that nothing filled.
  EXPECT_FALSE(Has(page, "##")) << page;
}

// Result sets come first; without them the one returned table shows its
// columns and constraints. With two tables none is the returned one.
TEST_F(FunctionPageTest, ReturnedTableFillsTheResultPlace) {
  // With the template cut down to this one placeholder, the page is just what the result place
  // receives between the brackets, and "[]" means nothing.
  Run().Templates.Function = T("[##TemplateResultSet]");
  FunctionDetailPtr multi = objects_->Function("dbo.f_people");
  ReturnedTable(*multi, {"person_id", "full_name"});
  std::string page = Write(*multi);
  EXPECT_TRUE(Has(page, "person_id") && Has(page, "full_name")) << page;
  EXPECT_TRUE(Has(page, "<br/>")) << "columns, then constraints";

  FunctionDetailPtr two = objects_->Function("dbo.f_two");
  ReturnedTable(*two, {"person_id"});
  // Added beside the returned table, so the function now holds two and neither is shown.
  two->TableDetails()->Add(T("other"), T(""), true, 0)->Columns()->Add(T("other_id"), T(""));
  EXPECT_EQ(Write(*two), "[]");

  FunctionDetailPtr inlined = objects_->Function("dbo.f_inline");
  inlined->FunctionType = kFunctionInlineTable;
  // No returned table here: the column can reach the page only through the result set.
  inlined->ResultSets()->Add(T("1"), T(""))->Columns()->Add(T("set_column"), T(""));
  page = Write(*inlined);
  EXPECT_TRUE(Has(page, "set_column")) << page;
}

TEST_F(FunctionPageTest, ReturnTypeOfTheRunLinksBothWays) {
  UDTDetailPtr type = Run().Engine->UDTs().Add(T("dbo.Money"), T(""));
  type->Name = T("dbo.Money");
  type->BaseTypeName = T("decimal(19,4)");
  FunctionDetailPtr function = objects_->Function("dbo.f_price");
  function->FunctionType = kFunctionScalar;
  // Named without its owner, while the type is registered as "dbo.Money"; the page must still find
  // it and link to it.
  function->DataType = T("Money");
  const std::string page = Write(*function);
  EXPECT_TRUE(Has(page, platform::ToUtf8(type->HRef()))) << page;
  // Writing the function's page is what records the function with the type.
  EXPECT_TRUE(type->ReferencingFunctions()->Exists(T("dbo.f_price")));
  EXPECT_EQ(type->ReferencingFunctions()->Find(T("dbo.f_price"))->IndexKeyString, function->IndexKeyString());
  // Has to follow the function's page: the list on the type's page comes from the reference
  // recorded there.
  WriteUDTHTML(*generator_, type->Name, type->HTMLFileName(), false, *type);
  EXPECT_TRUE(Has(Page(type->HTMLFileName()), platform::ToUtf8(function->HTMLFileName())))
      << "the type's page lists the function";
}

TEST_F(FunctionPageTest, FirebirdFunctionShowsItsEntryPointAndPlainParameters) {
  SetEngineDialect(kDialectFirebird);
  FunctionDetailPtr function = objects_->Function("f_abs");
  function->FunctionType = kFunctionScalar;
  function->DataType = T("DOUBLE PRECISION BY VALUE");
  function->ExternalMethod = T("IB_UDF_abs");
  function->ExternalModule = T("ib_udf");
  AddParameter(*function, "Parameter #1", "DOUBLE PRECISION");
  const std::string page = Write(*function);
  // The parameter appears as given, with no "@" before it.
  EXPECT_TRUE(Has(page, "<b>f_abs</b> ( Parameter #1 )")) << page;
  EXPECT_TRUE(Has(page, "Entry point") && Has(page, "IB_UDF_abs") && Has(page, "ib_udf")) << page;
  EXPECT_TRUE(Has(page, "DOUBLE PRECISION"));
  EXPECT_FALSE(Has(page, ColumnHeader("Required")));
  EXPECT_FALSE(Has(page, ColumnHeader("Output")));
  EXPECT_FALSE(Has(page, "Transactional")) << "no SQL Server properties";
}

TEST_F(FunctionPageTest, CalledProceduresPlaceholderNeedsItsBlank) {
  // The first placeholder is followed by "]" and stays as text. The second has its blank, and both
  // go, replaced by nothing, which leaves only the line break.
  Run().Templates.Function = T("[##TemplateCalledProcs]\n##TemplateCalledProcs \n");
  FunctionDetailPtr function = objects_->Function("f_calls");
  EXPECT_EQ(Write(*function), "[##TemplateCalledProcs]\n\n");
}

TEST_F(FunctionPageTest, LocalTablesAndExamplePagesFollowTheFunction) {
  FunctionDetailPtr function = objects_->Function("dbo.f_local");
  function->Example = T("SELECT dbo.f_local()");
  TableDetailPtr local = function->TempTableDetails()->Add(T("@t"), T(""), true, kLocalityTableVariable);
  // The suffix is made from the function's own key, "_" and then the key, which ties the local
  // table to its owner. It is set before the page is written.
  local->SetIndexKeySuffix(T("_") + function->IndexKeyString());
  local->Columns()->Add(T("a"), T(""));
  // One call makes three pages: the function's, its example's and the local table's.
  Write(*function);
  // The suffix follows the whole file name, extension included: 6_1.html gives 6_1.html_EX.html.
  EXPECT_TRUE(fs::exists(out_ / platform::ToUtf8(function->HTMLFileName() + T("_EX.html"))));
  EXPECT_TRUE(Filed("Functions__Examples", function->Name));
  const std::string localPage = Page(local->HTMLFileName());
  EXPECT_TRUE(Has(localPage, "@t used in function:  dbo.f_local")) << localPage;
}

TEST_F(FunctionPageTest, FailureNamesTheFunctionAndItsPage) {
  // Neither folder of this path exists, so the page cannot be created and the writer has to raise.
  generator_->Settings().DestinationPath = platform::PathText(out_ / "missing" / "folder");
  FunctionDetailPtr function = objects_->Function("dbo.f_lost");
  try {
    Write(*function);
    FAIL() << "no error";
  } catch (const platform::EngineError& error) {
    const std::string text = platform::ToUtf8(error.Description());
    // Position 0 is required: the routine's name stands in front of the original reason, and the
    // function and its page follow it. The page is given by file name alone, without the folder.
    EXPECT_EQ(text.rfind("HTMLGenerator::WriteFunctionHTML::", 0), 0u) << text;
    EXPECT_NE(text.find(" :: Function [dbo.f_lost]. Occuring in file [6_1.html]"), std::string::npos) << text;
  }
}

TEST_F(FunctionPageTest, ListWriterWritesEveryFunctionPage) {
  FunctionDetailPtr first = objects_->Function("dbo.f1");
  FunctionDetailPtr second = objects_->Function("dbo.f2");
  // Both functions fall within the bounds 0 and 2.
  WriteFunctions(*generator_, 0, 2);
  EXPECT_TRUE(fs::exists(out_ / platform::ToUtf8(first->HTMLFileName())));
  EXPECT_TRUE(fs::exists(out_ / platform::ToUtf8(second->HTMLFileName())));
  // The files alone would not show an object recorded as failed, so the list of failures must be
  // empty too; the log is printed if it is not.
  EXPECT_EQ(Run().FailedOutputObjects->Count(), 0) << LogText();
}

}  // namespace
