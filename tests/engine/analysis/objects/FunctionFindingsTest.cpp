// What the analysis records for the smallest functions that show each way
// real code was misread: the result of an inline function whose query
// begins with common table expressions or XML namespaces and limits its
// rows with TOP (n), and a function altered after a stub.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/analysis/objects/FunctionParser.h"
#include "engine/model/ViewDetails.h"
#include "tests/engine/analysis/AnalysisFixture.h"
#include "tests/engine/analysis/FindingLists.h"

namespace fendrake {
namespace {

using platform::T;
using testing::Joined;
using testing::Keys;
using testing::Names;
using testing::Strings;

struct Finding {
  const char* fault;
  const char* code;  // after "create function f"
  int32_t type;
  Strings sources;
  Strings modified;
  Strings columns;  // of each result set in turn, joined by "|"
  Strings ctes;     // name: columns
};

class FunctionFindingsTest : public testing::AnalysisTest {
 protected:
  void SetUp() override {
    AnalysisTest::SetUp();
    SetEngineDialect(kDialectSqlServer2005);
    Settings().ParseFunctions = true;
    Settings().ParseViews = true;
    Settings().IncludeTemps = true;
  }

  FunctionDetailPtr Read(const std::string& code) {
    FunctionDetails& functions = *Run().Model.Current.DocumentedFunctions;
    functions.RemoveAll();
    Run().State.ResetForBatch(false);
    Text text = T(" create function f " + code);
    ProcessFunction(Ctx(), text, text, {});
    return functions.Find(T("f"));
  }

  static Strings ColumnsOf(FunctionDetail& function) {
    Strings sets;
    for (const ResultSetPtr& set : function.ResultSets()->Members()) sets.push_back(Joined(Keys(*set->Columns())));
    return sets;
  }

  static Strings CTEsOf(FunctionDetail& function) {
    Strings ctes;
    for (const ViewDetailPtr& cte : function.CTEDetails()->Members()) {
      Strings columns;
      for (const ResultSetPtr& set : cte->ResultSets()->Members()) {
        for (const std::string& column : Keys(*set->Columns())) columns.push_back(column);
      }
      ctes.push_back(platform::ToUtf8(cte->Name) + ": " + Joined(columns));
    }
    return ctes;
  }
};

TEST_F(FunctionFindingsTest, SmallestCodeOfEachMisreading) {
  const std::vector<Finding> cases = {
      {"an inline function's query may begin with common table expressions",
       "(@n int) returns table as return with C0 as (select 1 as c union all select 1), "
       "C1 (c) as (select 1 from C0 a cross join C0 b) select top (@n) c as num from C1",
       kFunctionInlineTable,
       {"C0", "C1"},
       {},
       {"num"},
       {"C0: c", "C1: c"}},
      {"a common table expression with a column list before the SELECT",
       "() returns table as return with C (n) as (select id from dbo.T) select n from C",
       kFunctionInlineTable,
       {"dbo.T", "C"},
       {},
       {"n"},
       {"C: n"}},
      {"TOP (n) before the select list, with PERCENT",
       "() returns table as return select top (10) percent a, b from dbo.T",
       kFunctionInlineTable,
       {"dbo.T"},
       {},
       {"a|b"},
       {}},
      {"WITH XMLNAMESPACES before the common table expressions",
       "() returns table as return with xmlnamespaces ('urn:x' as x), C as (select a from dbo.T) select a from C",
       kFunctionInlineTable,
       {"dbo.T", "C"},
       {},
       {"a"},
       {"C: a"}},
      {"WITH XMLNAMESPACES before the query itself",
       "() returns table as return with xmlnamespaces (default 'urn:x') select top (abs(-2)) a, b from dbo.T",
       kFunctionInlineTable,
       {"dbo.T"},
       {},
       {"a|b"},
       {}},
  };
  for (const Finding& c : cases) {
    SCOPED_TRACE(c.fault);
    const FunctionDetailPtr function = Read(c.code);
    ASSERT_TRUE(function);
    EXPECT_EQ(function->FunctionType, c.type);
    EXPECT_EQ(Names(*function->DataSources()), c.sources);
    EXPECT_EQ(Names(*function->DataModifications()), c.modified);
    EXPECT_EQ(ColumnsOf(*function), c.columns);
    EXPECT_EQ(CTEsOf(*function), c.ctes);
  }
}

// Scripts that install a function make a stub with dynamic SQL when there
// is none and then alter it: the function is documented as altered, and an
// ALTER without any CREATE documents it too.
TEST_F(FunctionFindingsTest, AStubCreatedByDynamicSqlAndThenAlteredIsDocumented) {
  FunctionDetails& functions = *Run().Model.Current.DocumentedFunctions;
  const char* alter =
      " \r\nALTER FUNCTION dbo.F2 (@spid integer) RETURNS table AS RETURN SELECT a, b FROM dbo.T WHERE a = @spid;";
  for (const bool stub : {true, false}) {
    SCOPED_TRACE(stub ? "after the stub" : "without a stub");
    functions.RemoveAll();
    if (stub) {
      ProcessOneBatch(" \r\nDECLARE @f nvarchar(max) = N'CREATE FUNCTION dbo.F2() RETURNS TABLE AS RETURN SELECT x = 1;';"
                      "\r\nEXECUTE (@f);");
      ASSERT_EQ(functions.Count(), 1);
      EXPECT_EQ(ColumnsOf(**functions.begin()), Strings{"x"});
    }
    ProcessOneBatch(alter);
    ASSERT_EQ(functions.Count(), 1);
    const FunctionDetailPtr function = functions.Find(T("dbo.F2"));
    ASSERT_TRUE(function);
    EXPECT_EQ(function->FunctionType, kFunctionInlineTable);
    EXPECT_EQ(function->ParameterDetails()->Count(), 1);
    EXPECT_EQ(ColumnsOf(*function), Strings{"a|b"});
    EXPECT_EQ(Names(*function->DataSources()), Strings{"dbo.T"});
    const TOCDatumPtr entry = Run().Model.ObjectIndex->Find(T("dbo.F2"));
    ASSERT_TRUE(entry);
    EXPECT_EQ(platform::FromUtf8(entry->IndexKey()), function->IndexKeyString());
  }
}

// A bracketed name is a name, "@" and all (a unit-test framework names its
// functions so); only a bare "@name" is a value known at run time.
TEST_F(FunctionFindingsTest, ABracketedNameThatBeginsWithAtIsAName) {
  struct Case {
    const char* name;
    const char* documented;  // empty: no function
  };
  const Case cases[] = {
      {"ut.[@ut:SkipTest]", "ut.@ut:SkipTest"}, {"[ut].[@Run]", "ut.@Run"}, {"[@f]", "@f"},
      {"ut.@f", ""},                            {"@s.f", ""},
  };
  FunctionDetails& functions = *Run().Model.Current.DocumentedFunctions;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    functions.RemoveAll();
    Run().State.ResetForBatch(false);
    ProcessBatch(Ctx(), T(std::string(" create function ") + c.name +
                          "(@SkipReason NVARCHAR(MAX)) RETURNS TABLE AS RETURN SELECT 1 AS x"));
    if (*c.documented == '\0') {
      EXPECT_EQ(functions.Count(), 0);
      continue;
    }
    ASSERT_EQ(functions.Count(), 1);
    const FunctionDetailPtr function = *functions.begin();
    EXPECT_EQ(function->Name, T(c.documented));
    EXPECT_EQ(function->FunctionType, kFunctionInlineTable);
    EXPECT_EQ(ColumnsOf(*function), Strings{"x"});
  }
}

}  // namespace
}  // namespace fendrake
