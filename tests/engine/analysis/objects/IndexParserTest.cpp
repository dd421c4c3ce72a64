// CREATE INDEX batches through the batch classifier. Each index is written
// out in one line so that a case states all of what the parser made of it.
#include <gtest/gtest.h>

#include "engine/analysis/objects/ObjectParsers.h"
#include "engine/model/TOCDataGroup.h"
#include "engine/model/TOCSections.h"
#include "engine/support/Masking.h"
#include "tests/engine/analysis/AnalysisFixture.h"

namespace fendrake {
namespace {

using platform::T;
using platform::ToText;
using platform::ToUtf8;

// "key: name on table [u][x] cN (col|col)"
std::string Describe(const IndexDetail& index) {
  Text out = index.CollectionKey + T(": ") + index.Name + T(" on ") + index.TableName + T(" ");
  if (index.Unique) out += T("u");
  if (index.IsXML) out += T("x");
  out += T("c") + ToText(index.Clustering) + T(" (");
  if (const AttributesPtr& columns = index.ColumnsIfAny()) {
    bool first = true;
    for (const AttributeItemPtr& column : columns->Items()) {
      out += (first ? T("") : T("|")) + column->Key;
      first = false;
    }
  }
  out += T(")");
  UnmaskLetters(out);
  return ToUtf8(out);
}

class IndexParserTest : public testing::AnalysisTest {
 protected:
  void SetUp() override {
    AnalysisTest::SetUp();
    Settings().ParseIndicies = true;
  }
  IndexDetails& Indices() { return *Run().Model.Current.DocumentedIndices; }
  // One batch through the classifier, as the run hands it over.
  void Batch(const char* sql) {
    Indices().RemoveAll();
    ProcessOneBatch((std::string(" \r\n") + sql).c_str());
  }
  // Every stored index, in order, one line each.
  std::string Stored() {
    std::string out;
    for (const IndexDetailPtr& index : Indices()) out += (out.empty() ? "" : " / ") + Describe(*index);
    return out;
  }
  bool Logged(const char* line) {
    for (const Text& logged : LogLines()) {
      if (logged == T(line)) return true;
    }
    return false;
  }
};

TEST_F(IndexParserTest, StatementsOfEveryForm) {
  struct Case {
    int32_t dialect;
    const char* sql;
    const char* expected;
  } cases[] = {
      {kDialectSqlServer2000, "CREATE UNIQUE NONCLUSTERED INDEX IX_A ON dbo.T (a, b DESC)",
       "dbo.T.IX_A: IX_A on dbo.T uc1 (a|b DESC)"},
      {kDialectSqlServer2000, "CREATE CLUSTERED INDEX IX_B ON T (a)", "T.IX_B: IX_B on T c0 (a)"},
      {kDialectSqlServer2000, "create index IX_C on T(a)", "T.IX_C: IX_C on T c1 (a)"},
      {kDialectSqlServer2005, "CREATE PRIMARY XML INDEX PX ON T (x)", "T.PX: PX on T xc1 (x)"},
      {kDialectSqlServer2005,
       "CREATE XML INDEX [IXML_D] ON [Production].[ProductModel]([Instructions]) USING XML INDEX [PX] FOR PATH;",
       "Production.ProductModel.IXML_D: IXML_D on Production.ProductModel xc1 (Instructions)"},
      // Brackets go from names and columns; the sort word stays.
      {kDialectSqlServer2005,
       "CREATE NONCLUSTERED INDEX [IX_Address] ON [Person].[Address] ([AddressLine1] ASC, [City]) ON [PRIMARY];",
       "Person.Address.IX_Address: IX_Address on Person.Address c1 (AddressLine1 ASC|City)"},
      {kDialectFirebird, "CREATE DESCENDING INDEX budgetx ON department (budget);",
       "department.budgetx: budgetx on department c1 (budget)"},
      {kDialectFirebird, "CREATE UNIQUE ASCENDING INDEX namex ON customer (customer, country);",
       "customer.namex: namex on customer uc1 (customer|country)"},
      {kDialectSqlAnywhere, "CREATE VIRTUAL INDEX vx ON t (a)", "t.vx: vx on t c1 (a)"},
      // Two statements: two indices, each with its own table and columns.
      {kDialectSqlServer2000, "CREATE INDEX i1 ON a (x)\r\nCREATE INDEX i2 ON b (y, z)",
       "a.i1: i1 on a c1 (x) / b.i2: i2 on b c1 (y|z)"},
      // Columnstore indices; a clustered one holds the whole table and has
      // no column list (an ORDER list is no key).
      {kDialectSqlServer2005, "CREATE NONCLUSTERED COLUMNSTORE INDEX NCCX_Line ON dbo.Line (LineID, Qty)",
       "dbo.Line.NCCX_Line: NCCX_Line on dbo.Line c1 (LineID|Qty)"},
      {kDialectSqlServer2005, "CREATE COLUMNSTORE INDEX [CSX] ON [dbo].[Line] ([Qty]) WITH (DROP_EXISTING = ON);",
       "dbo.Line.CSX: CSX on dbo.Line c1 (Qty)"},
      {kDialectSqlServer2005, "CREATE CLUSTERED COLUMNSTORE INDEX CCX_Line ON dbo.Line",
       "dbo.Line.CCX_Line: CCX_Line on dbo.Line c0 ()"},
      {kDialectSqlServer2005,
       "CREATE CLUSTERED COLUMNSTORE INDEX CCX_Ord ON dbo.Line ORDER (LineID) WITH (MAXDOP = 1)\r\n"
       "CREATE INDEX IX_Qty ON dbo.Line (Qty)",
       "dbo.Line.CCX_Ord: CCX_Ord on dbo.Line c0 () / dbo.Line.IX_Qty: IX_Qty on dbo.Line c1 (Qty)"},
      {kDialectSqlServer2005, "CREATE INDEX IX_P ON Sim.[Probe] ([ID])", "Sim.Probe.IX_P: IX_P on Sim.Probe c1 (ID)"},
  };
  for (const Case& c : cases) {
    SetEngineDialect(c.dialect);
    Batch(c.sql);
    EXPECT_EQ(Stored(), c.expected) << c.sql;
  }
}

TEST_F(IndexParserTest, EachIndexIsFiledInTheObjectIndexWithItsOwnRunningNumber) {
  Settings().IncludeSource = true;
  Batch("CREATE INDEX i1 ON a (x)\r\nCREATE UNIQUE INDEX i2 ON b (y)");
  const IndexDetailPtr first = Indices().Find(T("a.i1"));
  const IndexDetailPtr second = Indices().Find(T("b.i2"));
  ASSERT_TRUE(first && second);
  EXPECT_EQ(second->IndexKey, first->IndexKey + 1);
  for (const IndexDetailPtr& index : {first, second}) {
    const TOCDatumPtr entry = Run().Model.ObjectIndex->Find(index->CollectionKey);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->ObjectType, 5);
    EXPECT_EQ(platform::FromUtf8(entry->IndexKey()), index->IndexKeyString());
    EXPECT_EQ(index->SourceFilename, T("test.sql"));
  }
  const auto events = Sink().Named("CurrentIndex");
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].Args[0], T("i1"));
  EXPECT_EQ(events[1].Args[0], T("i2"));
  // Each index keeps the source of its own statement.
  EXPECT_NE(first->Source.text().find(U"CREATE INDEX i1"), Text::npos);
  EXPECT_EQ(first->Source.text().find(U"i2"), Text::npos);
  EXPECT_NE(second->Source.text().find(U"CREATE UNIQUE INDEX i2"), Text::npos);
  EXPECT_EQ(second->Source.text().find(U"i1"), Text::npos);
  // A statement the code does not hold (in a comment): the whole source.
  Batch("-- was: create index i0 on a (x)\r\nCREATE INDEX i1 ON a (x)\r\nCREATE INDEX i2 ON b (y)");
  for (const char* key : {"a.i1", "b.i2"}) {
    EXPECT_NE(Indices().Find(T(key))->Source.text().find(U"CREATE INDEX i1 ON a (x)\r\nCREATE INDEX i2"), Text::npos);
  }
}

TEST_F(IndexParserTest, HelpOverrideHeaderAndAppliesToGroups) {
  Run().Model.CustomSections = std::make_shared<TOCSections>();
  Run().Model.CustomSections->Add(T("Lookups"), T("Lookups"), false, 0);
  Batch(
      "-- ##IXD IX_Date ^^ Finds orders by date\r\n-- ##OV\r\n-- ##PH Order indices\r\n-- ##AT Lookups\r\n"
      "CREATE INDEX IX_Date ON dbo.Orders (OrderDate)");
  const IndexDetailPtr index = Indices().Find(T("dbo.Orders.IX_Date"));
  ASSERT_TRUE(index);
  EXPECT_EQ(index->Description, T("Finds orders by date"));
  EXPECT_TRUE(index->Override);
  EXPECT_NE(index->PageHeader.get().find(U"Order indices"), Text::npos);
  const auto& groups = Run().Model.CustomGroupData;
  ASSERT_TRUE(groups && groups->Exists(T("Lookups")));
  const TOCDatumPtr entry = groups->Item(T("Lookups"))->Find(T("IX_Date"));
  ASSERT_TRUE(entry);
  EXPECT_EQ(platform::FromUtf8(entry->IndexKey()), index->IndexKeyString());
}

TEST_F(IndexParserTest, WhatCannotBeReadIsLogged) {
  // No ON: nothing is stored.
  Batch("CREATE INDEX IX_E (a)");
  EXPECT_EQ(Stored(), "");
  EXPECT_TRUE(Logged("ProcessIndex: Unable to locate table name for index: [IX_E] in file: test.sql.  Index will not "
                     "be added."));
  // No column list: the index is stored without columns.
  Batch("CREATE INDEX IX_D ON T");
  EXPECT_EQ(Stored(), "T.IX_D: IX_D on T c1 ()");
  EXPECT_TRUE(Logged("ProcessIndex: Unable to locate columns for index: IX_D in file: test.sql"));
  // A clustered columnstore index has no column list to miss.
  Batch("CREATE CLUSTERED COLUMNSTORE INDEX CCX ON T");
  EXPECT_EQ(Stored(), "T.CCX: CCX on T c0 ()");
  EXPECT_FALSE(Logged("ProcessIndex: Unable to locate columns for index: CCX in file: test.sql"));
  Text code = T(" select 1");
  ProcessIndex(Ctx(), code, {}, {});
  EXPECT_TRUE(Logged("Process index called but no indicies found.  File: test.sql"));
}

// Line breaks reach the parser as blanks; a statement after the index is
// none of its own text.
TEST_F(IndexParserTest, AnIndexNeverReadsTheStatementAfterIt) {
  struct Case {
    const char* sql;
    const char* expected;
  } cases[] = {
      {"CREATE INDEX IX ON T\r\nSELECT 1", "T.IX: IX on T c1 ()"},
      {"CREATE INDEX IX ON T\r\nINSERT INTO u (a) VALUES (1)", "T.IX: IX on T c1 ()"},
      {"CREATE INDEX a ON t1\r\nCREATE INDEX b ON t2 (x)", "t1.a: a on t1 c1 () / t2.b: b on t2 c1 (x)"},
      {"CREATE INDEX IX\r\nSELECT * FROM a JOIN b ON a.x = b.x", ""},
      // A keyword inside the column list ends it.
      {"CREATE INDEX IX ON T (a, select)", "T.IX: IX on T c1 (a)"},
  };
  for (const Case& c : cases) {
    Batch(c.sql);
    EXPECT_EQ(Stored(), c.expected) << c.sql;
  }
}

TEST_F(IndexParserTest, HostileStatementsEnd) {
  Batch("CREATE INDEX");
  Batch("CREATE INDEX ;");
  Batch("CREATE INDEX IX ON");
  Batch("CREATE INDEX IX ON T (");
  Batch("CREATE INDEX IX ON T ((((a");
  Batch("CREATE INDEX IX ON T ) (a");
  EXPECT_EQ(Stored(), "T.IX: IX on T c1 ()");
  std::string many = "CREATE INDEX big ON t (";
  for (int i = 0; i < 5000; ++i) many += "c" + std::to_string(i) + ", ";
  many += ")";
  Batch(many.c_str());
  ASSERT_TRUE(Indices().Find(T("t.big")));
  EXPECT_EQ(Indices().Find(T("t.big"))->Columns()->Count(), 5000);
}

}  // namespace
}  // namespace fendrake
