/*
 * Checks what the view parser records for CREATE and ALTER VIEW: the view's name, columns, tables
 * read, source text, options and contents entry. Most tests hand a text straight to the parser
 * through the fixture's helper, while others send a whole batch through the classifier, which
 * first has to recognise it. Both ways fill the view list and contents index of the current run,
 * which the tests then look up by name. Settings and dialect are part of that shared run and must
 * be set before the text is processed, since they decide what is recorded.
 */
#include <gtest/gtest.h>

#include "engine/analysis/objects/ViewParser.h"
#include "tests/engine/analysis/AnalysisFixture.h"

namespace fendrake {
namespace {

using platform::T;

class ProcessViewTest : public testing::AnalysisTest {
 protected:
  void SetUp() override {
    AnalysisTest::SetUp();
    Settings().ParseViews = true;
    Settings().IncludeTemps = true;
    Settings().ParseTables = true;
  }
  ViewDetails& Views() { return *Run().Model.Current.DocumentedViews; }
  ViewDetailPtr View(const char* name) { return Views().Find(T(name)); }
  // Calls the parser directly, without the classifier. The code is handed over as a variable the
  // parser could change, so it is compared with the untouched source afterwards; every test using
  // this helper checks that as well.
  void Process(const char* sql, const char* comments = "") {
    const Text source = T(sql);
    Text code = source;
    ProcessView(Ctx(), code, source, T(comments));
    EXPECT_EQ(code, source) << "the view parser leaves the code as it found it";
  }
  // Result sets are keyed by number as text, "1" being the first. An unknown set gives an empty
  // list rather than a failure, so a comparison with the expected columns then reports the
  // difference.
  static std::vector<Text> Columns(ViewDetail& view, const char* set = "1") {
    std::vector<Text> names;
    const ResultSetPtr found = view.ResultSets()->Find(T(set));
    if (!found) return names;
    for (const auto& column : found->Columns()->Items()) names.push_back(column->Key);
    return names;
  }
  // Looks for the name exactly as recorded, so an owner such as "dbo." has to be part of it when
  // the view's code wrote one.
  static bool Reads(ViewDetail& view, const char* table) { return view.DataSources()->Exists(T(table)); }
  TOCDatumPtr IndexEntry(const char* name) { return Run().Model.ObjectIndex->Find(T(name)); }
  // True when the text occurs anywhere within a logged line, so a test can look for just the
  // telling part of a message.
  bool Logged(const Text& line) {
    for (const Text& logged : LogLines()) {
      if (logged.find(line) != Text::npos) return true;
    }
    return false;
  }
};

TEST_F(ProcessViewTest, ColumnListNamesTheOneResultSetAndTheSelectGivesItsSource) {
  const int32_t mask = EngineLog().Mask();
  // Bit 4 is added to the mask for the "Processing view" line checked at the end. The old mask is
  // put back before the first assertion, as a failing ASSERT leaves the test at once and would
  // otherwise leave the changed mask behind.
  EngineLog().SetMask(mask | 4);
  Process(" CREATE VIEW dbo.order_totals (a, b) AS SELECT x, y FROM t");
  EngineLog().SetMask(mask);
  const ViewDetailPtr view = View("dbo.order_totals");
  ASSERT_TRUE(view);
  EXPECT_EQ(view->ObjectType, 4);
  EXPECT_EQ(view->ResultSets()->Count(), 1);
  // The names in the view's own column list win over the select list: a and b are recorded, not x
  // and y.
  EXPECT_EQ(Columns(*view), (std::vector<Text>{T("a"), T("b")}));
  EXPECT_TRUE(Reads(*view, "t"));
  const TOCDatumPtr entry = IndexEntry("dbo.order_totals");
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->ObjectType, 4);
  EXPECT_EQ(platform::FromUtf8(entry->IndexKey()), T("4_1")) << "the entry points at the view's page, not at 0_1";
  EXPECT_EQ(platform::FromUtf8(entry->IndexKey()), view->IndexKeyString());
  // The size is asserted, not just expected, because the next line indexes the first element.
  ASSERT_EQ(Sink().Named("CurrentView").size(), 1u);
  EXPECT_EQ(Sink().Named("CurrentView")[0].Args[0], T("dbo.order_totals"));
  EXPECT_TRUE(Logged(T("Processing view [dbo.order_totals] located in file [test.sql].")));
}

TEST_F(ProcessViewTest, WithoutColumnListTheSelectListGivesTheColumns) {
  // The AS stands alone between two CR LF breaks, so it must be found as a word without blanks
  // around it. Of "b as c" the alias is kept, giving the columns a and c.
  ProcessOneBatch(" create view v\r\nas\r\nselect a, b as c from t join u on t.id = u.id");
  const ViewDetailPtr view = View("v");
  ASSERT_TRUE(view);
  EXPECT_EQ(Columns(*view), (std::vector<Text>{T("a"), T("c")}));
  EXPECT_TRUE(Reads(*view, "t"));
  EXPECT_TRUE(Reads(*view, "u"));
  EXPECT_FALSE(view->Materialized);
}

// Each view is read up to the next definition and keeps lists of its own.
TEST_F(ProcessViewTest, TwoViewsOfOneBatchEachReadTheirOwnBody) {
  Process(" create view v1 as select a from t1 create view v2 as select b from t2");
  const ViewDetailPtr v1 = View("v1");
  const ViewDetailPtr v2 = View("v2");
  ASSERT_TRUE(v1 && v2);
  EXPECT_EQ(v1->ResultSets()->Count(), 1);
  EXPECT_EQ(v2->ResultSets()->Count(), 1);
  EXPECT_TRUE(Reads(*v1, "t1"));
  EXPECT_FALSE(Reads(*v1, "t2"));
  EXPECT_TRUE(Reads(*v2, "t2"));
  // These compare the list objects, not their contents: two views sharing one list would each show
  // what the other reads.
  EXPECT_NE(v1->ResultSets(), v2->ResultSets());
  EXPECT_NE(v1->Execs(), v2->Execs());
  EXPECT_NE(v1->DataSources(), v2->DataSources());
  EXPECT_EQ(Sink().Named("CurrentView").size(), 2u);
}

// A batch of many views keeps one copy of its text: each view shows its own
// definition, the first also what precedes it. A definition in a comment or
// a string leaves the whole batch to each.
TEST_F(ProcessViewTest, EachViewOfABatchShowsItsOwnDefinitionAsSource) {
  Settings().IncludeSource = true;
  // The definition inside the comment is no view of its own, which the count of 2 below confirms.
  // It stays in the source of v1, since the first view also shows what precedes it, and v2 starts
  // at its own CREATE.
  ProcessOneBatch("/* create view old */ create view v1 as select a from t1\r\n"
                  "-- the second\r\ncreate view v2 as select b from t2");
  ASSERT_TRUE(View("v1") && View("v2"));
  EXPECT_EQ(View("v1")->Source,
            T("/* create view old */ create view v1 as select a from t1\r\n-- the second\r\n"));
  EXPECT_EQ(View("v2")->Source, T("create view v2 as select b from t2"));
  EXPECT_EQ(Views().Count(), 2);

  const Text batch = T(" create view v3 as select a from t3 /* create view old as select 1 */ create view v4 as "
                       "select b from t4");
  // Batch and code each hold three "create view", but the second is old in the batch and v4 in the
  // code. Pairing them by position would cut the wrong piece for v4, so it must be given the whole
  // batch.
  Text code = T(" create view v3 as select a from t3 create view v4 as select b from t4 "
                "create view v5 as select c from t5");
  ProcessView(Ctx(), code, batch, T(""));
  ASSERT_TRUE(View("v3") && View("v4") && View("v5"));
  EXPECT_EQ(View("v4")->Source, batch);
}

TEST_F(ProcessViewTest, TemporaryViewOnlyWithTemporaryObjects) {
  Settings().IncludeTemps = false;
  // With temporary objects off, the view is neither recorded nor announced to the sink. The same
  // text is processed again below with only the setting changed.
  Process(" CREATE VIEW #v AS SELECT 1 AS one");
  EXPECT_EQ(Views().Count(), 0);
  EXPECT_EQ(Sink().Named("CurrentView").size(), 0u);
  Settings().IncludeTemps = true;
  Process(" CREATE VIEW #v AS SELECT 1 AS one");
  EXPECT_TRUE(View("#v"));
}

TEST_F(ProcessViewTest, MaterializedEncryptedAndHiddenSource) {
  Settings().IncludeSource = true;
  // Hiding works only on encrypted views: e keeps its Encrypted flag but has an empty source,
  // while plain, parsed under the same settings, keeps its text.
  Settings().HideEncryptedSource = true;
  Process(" create materialized view m as select a from t");
  Process(" create view e with encryption as select a from t");
  // With a column list in between, the options no longer follow the name directly and still have
  // to be found.
  Process(" create view e2 (x) with encryption as select a from t");
  Process(" create view plain as select a from t");
  ASSERT_TRUE(View("m") && View("e") && View("e2") && View("plain"));
  EXPECT_TRUE(View("m")->Materialized);
  EXPECT_TRUE(View("e")->Encrypted);
  EXPECT_TRUE(View("e")->Source.empty());
  EXPECT_TRUE(View("e2")->Encrypted);
  EXPECT_FALSE(View("plain")->Encrypted);
  EXPECT_EQ(View("plain")->Source, T(" create view plain as select a from t"));
  EXPECT_EQ(View("plain")->SourceFilename, T("test.sql"));
}

TEST_F(ProcessViewTest, AlterInSqlServerReplacesTheViewWithANewNumber) {
  Process(" create view v as select a from t");
  // The key is copied out before the ALTER, because the view it came from is replaced by then.
  const Text before = View("v")->IndexKeyString();
  Process(" alter view v as select b from u");
  ASSERT_EQ(Views().Count(), 1);
  EXPECT_NE(View("v")->IndexKeyString(), before);
  EXPECT_TRUE(Reads(*View("v"), "u"));
  // The contents entry has to move to the new number together with the view, or it would still
  // point at the replaced one.
  EXPECT_EQ(platform::FromUtf8(IndexEntry("v")->IndexKey()), View("v")->IndexKeyString());
}

TEST_F(ProcessViewTest, SqlAnywhereAlterWithoutBodyOnlyChangesEncryption) {
  SetEngineDialect(kDialectSqlAnywhere);
  Process(" create view v as select a from t");
  // Holding on to the object lets the test tell amending from replacing: after the ALTER the list
  // must return this same object, with its result set and its source t intact.
  const ViewDetailPtr known = View("v");
  // There is no AS and no SELECT here, so there is nothing to read that could take the place of
  // the known body.
  Process(" alter view v set hidden");
  ASSERT_EQ(View("v"), known) << "the known view is amended, not replaced";
  EXPECT_TRUE(known->Encrypted);
  EXPECT_EQ(known->ResultSets()->Count(), 1);
  EXPECT_TRUE(Reads(*known, "t"));

  // When the view is not known, the statement makes an empty one that carries just the name, type
  // and encryption.
  Process(" alter view unknown set hidden");
  const ViewDetailPtr made = View("unknown");
  ASSERT_TRUE(made);
  EXPECT_TRUE(made->Encrypted);
  EXPECT_EQ(made->ObjectType, 4);
  EXPECT_EQ(made->ResultSets()->Count(), 0);
  EXPECT_FALSE(IndexEntry("unknown")) << "an empty view stays outside the contents";
}

// A CREATE VIEW whose SELECT cannot be read is a view all the same: it
// replaces the earlier one with its help, source and contents entry.
TEST_F(ProcessViewTest, SqlAnywhereViewWithoutResultSetIsStillFilled) {
  SetEngineDialect(kDialectSqlAnywhere);
  Settings().IncludeSource = true;
  Process(" create view v as select a from t");
  // Nothing after AS is a SELECT, so no columns come of it. The help text is passed as the third
  // argument, and its ##BD tag must become the description of the new view.
  Process(" create view v as call something()", "-- ##BD The description\r\n");
  const ViewDetailPtr view = View("v");
  ASSERT_TRUE(view);
  EXPECT_EQ(view->Description, T("The description"));
  EXPECT_FALSE(view->Source.empty());
  ASSERT_TRUE(IndexEntry("v"));
  EXPECT_EQ(platform::FromUtf8(IndexEntry("v")->IndexKey()), view->IndexKeyString());
}

TEST_F(ProcessViewTest, SqlAnywhereReadsTheFirstSelectOfABeginBlock) {
  SetEngineDialect(kDialectSqlAnywhere);
  // The body holds two statements, but a view returns one result set, so just the first SELECT
  // counts and t2 must not appear among the sources.
  Process(" create view v as begin select a from t1; select b from t2; end");
  const ViewDetailPtr view = View("v");
  ASSERT_TRUE(view);
  EXPECT_EQ(view->ResultSets()->Count(), 1);
  EXPECT_TRUE(Reads(*view, "t1"));
  EXPECT_FALSE(Reads(*view, "t2"));
}

TEST_F(ProcessViewTest, OverriddenViewTakesItsColumnsFromHelpTags) {
  // Run for both dialects, so the help tags have to win whichever one reads the view. The list is
  // emptied each time so that the second pass cannot find the first pass's view.
  for (const int32_t dialect : {kDialectSqlServer2000, kDialectSqlAnywhere}) {
    SetEngineDialect(dialect);
    Views().RemoveAll();
    const char* sql = " -- ##OV\r\n -- ##RS first ^^ one\r\n create view v as select a, b from t";
    const Text source = T(sql);
    // The three texts differ in their part: the code comes without comments, the source with them,
    // and the help tags by themselves. ##OV makes the tags replace what the SELECT says, so
    // "first", the part before ^^, is the one column, and a, b and t go unrecorded.
    Text code = T(" create view v as select a, b from t");
    ProcessView(Ctx(), code, source, T("-- ##OV\r\n -- ##RS first ^^ one\r\n"));
    const ViewDetailPtr view = View("v");
    ASSERT_TRUE(view) << dialect;
    EXPECT_TRUE(view->Override) << dialect;
    EXPECT_EQ(Columns(*view), (std::vector<Text>{T("first")})) << dialect;
    EXPECT_FALSE(Reads(*view, "t")) << dialect;
  }
}

TEST_F(ProcessViewTest, NameKnownOnlyAtRunTimeIsLoggedAndSkipped) {
  // The name is computed wholly by function calls, held in two variables, or fixed for the owner
  // and variable for the rest. One part unknown until run time is enough to skip the view.
  for (const char* sql : {" CREATE VIEW QUOTENAME(SCHEMA_NAME()) . QUOTENAME(@name) AS SELECT 1 AS one",
                          " CREATE VIEW @schema.@name AS SELECT 1 AS one", " CREATE VIEW dbo.@name AS SELECT 1"}) {
    // Cleared for each text, so the message found below was logged for this one and not for the
    // one before.
    ClearLog();
    ProcessOneBatch(sql);
    EXPECT_EQ(Views().Count(), 0) << sql;
    EXPECT_EQ(Sink().Named("CurrentView").size(), 0u) << sql;
    EXPECT_TRUE(Logged(T("is named by an expression known only when its code runs"))) << sql;
  }
}

TEST_F(ProcessViewTest, TemporaryTablesAndCTEsBelongToTheView) {
  SetEngineDialect(kDialectSqlServer2005);
  Settings().IncludeSource = true;
  // The first expression has a column list and the second has none; both must be found after the
  // one WITH.
  Process(" create view v as with totals (id, n) as (select id, count(*) from t group by id), "
          "names as (select id, name from u) select id, n from totals");
  const ViewDetailPtr view = View("v");
  ASSERT_TRUE(view);
  ASSERT_EQ(view->CTEDetails()->Count(), 2);
  const ViewDetailPtr cte = view->CTEDetails()->Find(T("totals"));
  const ViewDetailPtr names = view->CTEDetails()->Find(T("names"));
  ASSERT_TRUE(cte && names);
  EXPECT_EQ(cte->ObjectType, 12);
  // A CTE's key is its own type and number followed by its owner's key: for a view with key 4_1
  // the first CTE gets 12_1_4_1.
  EXPECT_EQ(cte->IndexKeyString(), T("12_1_") + view->IndexKeyString());
  // The CTEs refer to one text of the view's source instead of a copy each.
  ASSERT_TRUE(cte->OwnerSource);
  // Compares the pointers, so both must share one text, while the next line compares that text
  // with the view's source.
  EXPECT_EQ(cte->OwnerSource, names->OwnerSource);
  EXPECT_EQ(*cte->OwnerSource, view->Source);
  EXPECT_TRUE(cte->Source.empty());
}

TEST_F(ProcessViewTest, EncryptedViewWithHiddenSourceGivesItsCTEsNone) {
  SetEngineDialect(kDialectSqlServer2005);
  Settings().IncludeSource = true;
  Settings().HideEncryptedSource = true;
  Process(" create view v with encryption as with totals as (select 1 as a) select a from totals");
  const ViewDetailPtr view = View("v");
  ASSERT_TRUE(view);
  EXPECT_TRUE(view->Source.empty());
  ASSERT_EQ(view->CTEDetails()->Count(), 1);
  // The CTE must not give away the text its view hides, so it gets no owner source at all, not
  // even an empty text.
  EXPECT_FALSE((*view->CTEDetails()->begin())->OwnerSource);
}

// What the analysis records for the smallest views that show each way real
// code was misread (SQL Server 2005): the view, its columns, what it reads
// and its common table expressions.
TEST_F(ProcessViewTest, SmallestCodeOfEachMisreading) {
  SetEngineDialect(kDialectSqlServer2005);
  // One row of the table: the code and what must be recorded for it. The encrypted flag defaults
  // to false, so a row names it only where the option is present.
  struct Finding {
    const char* fault;
    const char* sql;
    const char* name;
    std::vector<const char*> columns;
    std::vector<const char*> sources;
    std::vector<const char*> ctes;
    bool encrypted = false;
  };
  // The expected names come without brackets, so Sim.[v(x)] is recorded as Sim.v(x). A CTE read by
  // the outer SELECT is listed as a source too, after the table its own query reads: dbo.Base,
  // then t.
  const std::vector<Finding> cases = {
      {"an option list after WITH is no common table expression",
       "CREATE VIEW dbo.vBound WITH SCHEMABINDING AS SELECT id, qty FROM dbo.Base", "dbo.vBound", {"id", "qty"},
       {"dbo.Base"}, {}},
      {"every option of the list, on lines of their own",
       "CREATE VIEW dbo.vAll\r\nWITH SCHEMABINDING, VIEW_METADATA,\r\n ENCRYPTION\r\nAS\r\nSELECT b.id FROM dbo.Base AS b",
       "dbo.vAll", {"id"}, {"dbo.Base"}, {}, true},
      {"options before a body that has a common table expression",
       "CREATE VIEW dbo.vTop WITH SCHEMABINDING AS WITH t (n) AS (SELECT id FROM dbo.Base) SELECT n FROM t",
       "dbo.vTop", {"n"}, {"dbo.Base", "t"}, {"t"}},
      {"a column list before the options", "CREATE VIEW dbo.vCols (a, b) WITH SCHEMABINDING AS SELECT id, qty FROM dbo.Base",
       "dbo.vCols", {"a", "b"}, {"dbo.Base"}, {}},
      {"a bracketed part after the owner and a parenthesis inside brackets",
       "CREATE VIEW Sim.[v(x)] AS SELECT id FROM Sim.[Probe]", "Sim.v(x)", {"id"}, {"Sim.Probe"}, {}},
      {"a bracketed name that begins with '@' is a name", "CREATE VIEW ut.[@Probe] AS SELECT 1 AS one", "ut.@Probe",
       {"one"}, {}, {}},
      {"a UNION after a WHERE clause", "CREATE VIEW dbo.W1 AS SELECT a FROM dbo.T1 WHERE c = 1 UNION ALL SELECT a FROM dbo.T2",
       "dbo.W1", {"a"}, {"dbo.T1", "dbo.T2"}, {}},
      {"a common table expression after WITH XMLNAMESPACES",
       "CREATE VIEW dbo.vPlans AS WITH XMLNAMESPACES (DEFAULT 'urn:x'), Plans AS (SELECT a FROM dbo.T) "
       "SELECT a FROM Plans",
       "dbo.vPlans", {"a"}, {"dbo.T", "Plans"}, {"Plans"}},
  };
  for (const Finding& c : cases) {
    // Adds the row's description to every failure below, including those of the ASSERT, so the
    // case can be told apart.
    SCOPED_TRACE(c.fault);
    // Each row starts from an empty list; the count of 1 and the begin() below rely on it.
    Views().RemoveAll();
    ProcessOneBatch((std::string(" ") + c.sql).c_str());
    ASSERT_EQ(Views().Count(), 1);
    const ViewDetailPtr view = *Views().begin();
    EXPECT_EQ(view->Name, T(c.name));
    const auto texts = [](const std::vector<const char*>& list) {
      std::vector<Text> out;
      for (const char* item : list) out.push_back(T(item));
      return out;
    };
    EXPECT_EQ(Columns(*view), texts(c.columns));
    std::vector<Text> sources;
    // Collected in recorded order and compared as a vector, so a source that is missing, doubled
    // or out of order fails the case.
    for (const LinkDetailPtr& link : view->DataSources()->Members()) sources.push_back(link->ObjectName);
    EXPECT_EQ(sources, texts(c.sources));
    std::vector<Text> ctes;
    // The list pointer may be null for a view without CTEs, which counts the same as an empty list
    // here.
    if (view->CTEDetails()) {
      for (const ViewDetailPtr& cte : view->CTEDetails()->Members()) ctes.push_back(cte->Name);
    }
    EXPECT_EQ(ctes, texts(c.ctes));
    EXPECT_EQ(view->Encrypted, c.encrypted);
  }
}

TEST_F(ProcessViewTest, GetViewDetailsReadsNameColumnListAndOptions) {
  // The position counts from 1, and 0 means there is no column list: in "v(a)" the parenthesis is
  // the second character, so it is 2, and after "[dbo].[my view] " it is 17. The list itself is
  // returned with its parentheses.
  struct Case {
    const char* text;
    const char* name;
    const char* columns;
    size_t at;
    bool encrypted;
  } cases[] = {
      {"dbo.v AS SELECT 1", "dbo.v", "", 0, false},
      {"[dbo].[my view] (a, b) AS SELECT 1, 2", "dbo.my view", "(a, b)", 17, false},
      {"v(a) WITH ENCRYPTION AS SELECT 1", "v", "(a)", 2, true},
      {"\"Order Subtotals\" AS SELECT 1", "Order Subtotals", "", 0, false},
      {"v; ", "v", "", 0, false},
  };
  for (const Case& c : cases) {
    const ViewHeader header = GetViewDetails(T(c.text));
    EXPECT_EQ(header.Name, T(c.name)) << c.text;
    EXPECT_EQ(header.ColumnList, T(c.columns)) << c.text;
    EXPECT_EQ(header.ColumnListAt, c.at) << c.text;
    EXPECT_EQ(header.Encrypted, c.encrypted) << c.text;
  }
}

TEST_F(ProcessViewTest, BatchClassifierHandsViewBatchesToTheViewParser) {
  ProcessOneBatch(" create view dbo.v as select a from t");
  EXPECT_TRUE(View("dbo.v"));
  // The words "create view" stand inside a string literal here, so the batch must add no view and
  // the count stays at the one from the batch before.
  ProcessOneBatch(" raiserror('Now at the create view section ....',0,1)");
  EXPECT_EQ(Views().Count(), 1);
}

}  // namespace
}  // namespace fendrake
