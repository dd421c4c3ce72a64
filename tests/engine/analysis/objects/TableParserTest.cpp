// Table definitions into the model: table batches through the batch
// classifier, temporary tables and table variables through the procedure
// parser. Each table is written out in one line so that a case states all
// of what the parser made of it.
#include <gtest/gtest.h>

#include "engine/analysis/objects/TableDefinition.h"
#include "engine/analysis/objects/TableParser.h"
#include "engine/model/TOCDataGroup.h"
#include "engine/model/TOCSections.h"
#include "engine/support/Masking.h"
#include "tests/engine/analysis/AnalysisFixture.h"

namespace fendrake {
namespace {

using platform::T;
using platform::ToText;
using platform::ToUtf8;

// "name Lk | col type null|notnull[*] [id s/t] [=value] | ... || constraint
// tN cN [cols] [=value] [->table] ## index [u]cN (cols)": * marks
// nullability taken from the setting; the indices are those of the run on
// the table.
std::string Describe(TableDetail& table, const IndexDetails* indices = nullptr) {
  Text out = table.Name + T(" L") + ToText(table.Locality);
  for (const ColumnPtr& column : *table.Columns()) {
    out += T(" | ") + column->ColumnName + T(" ") + column->DataType + (column->Nullable ? T(" null") : T(" notnull"));
    if (column->DefaultNull) out += T("*");
    if (column->Identity) out += T(" id ") + ToText(column->IdentitySeed) + T("/") + ToText(column->IdentityStep);
    // Letters of keywords stay masked in the model until a page shows them.
    if (!column->Value.empty()) out += T(" =") + column->Value;
  }
  for (const ConstraintPtr& constraint : *table.Constraints()) {
    out += T(" || ") + constraint->ConstraintName + T(" t") + ToText(constraint->ConstraintType) + T(" c") +
           ToText(constraint->Clustering) + T(" [");
    Text columns;
    for (const auto& item : constraint->Columns()->Items()) columns += (columns.empty() ? T("") : T(",")) + item->Key;
    out += columns + T("]");
    if (!constraint->Value.empty()) out += T(" =") + constraint->Value;
    if (!constraint->ReferencedTable.empty()) out += T(" ->") + constraint->ReferencedTable;
  }
  if (indices) {
    for (const IndexDetailPtr& index : *indices) {
      if (index->TableName != table.Name) continue;
      out += T(" ## ") + index->Name + (index->Unique ? T(" u") : T(" ")) + T("c") + ToText(index->Clustering) +
             T(" (");
      Text columns;
      if (const AttributesPtr& list = index->ColumnsIfAny()) {
        for (const auto& item : list->Items()) columns += (columns.empty() ? T("") : T("|")) + item->Key;
      }
      out += columns + T(")");
    }
  }
  UnmaskLetters(out);
  return ToUtf8(out);
}

class TableParserTest : public testing::AnalysisTest {
 protected:
  void SetUp() override {
    AnalysisTest::SetUp();
    Settings().ParseTables = true;
    Settings().ParseIndicies = true;
    Settings().ParseProcs = true;
    Settings().IncludeTemps = true;
  }
  TableDetails& Tables() { return *Run().Model.Current.DocumentedTables; }
  // One batch through the classifier, as the run hands it over.
  void Batch(const char* sql) { ProcessBatch(Ctx(), T(" \r\n") + T(sql)); }
  std::string Table(const char* name) {
    const TableDetailPtr table = Tables().Find(T(name), true);
    return table ? Describe(*table, Run().Model.Current.DocumentedIndices.get()) : "<none>";
  }
  bool Logged(const Text& line) {
    for (const Text& logged : LogLines()) {
      if (logged == line) return true;
    }
    return false;
  }
};

// The cases of a table batch, each in its dialect with the default-null
// setting as given.
TEST_F(TableParserTest, TableBatches) {
  struct Case {
    const char* sql;
    bool defaultNull;
    const char* table;
    const char* expected;
    int32_t dialect = kDialectSqlServer2000;
  } cases[] = {
      {"CREATE TABLE dbo.Orders (Id int IDENTITY(1,1) NOT NULL CONSTRAINT PK_Orders PRIMARY KEY CLUSTERED, "
       "Amount decimal(10,2) NULL DEFAULT (0))",
       false, "dbo.Orders",
       "dbo.Orders L1 | Id int notnull id 1/1 | Amount decimal(10,2) null =0 || PK_Orders t1 c0 [Id] || "
       "DEFAULT #2 t0 c1 [Amount] =0"},
      // The setting decides only where the definition says nothing.
      {"CREATE TABLE Lines (Id int NOT NULL, Qty int NULL, Note varchar(10), Flag bit DEFAULT NULL)", true, "Lines",
       "Lines L1 | Id int notnull | Qty int null | Note varchar(10) null* | Flag bit null* =NULL || "
       "DEFAULT #1 t0 c1 [Flag] =NULL"},
      // An identity or primary-key column is never nullable.
      {"CREATE TABLE Keyed (Id int IDENTITY(5, -1), Code char(2) PRIMARY KEY)", true, "Keyed",
       "Keyed L1 | Id int notnull id 5/-1 | Code char(2) notnull || PRIMARY KEY #1 t1 c1 [Code]"},
      {"CREATE TABLE Lines2 (Note varchar(10), Flag bit DEFAULT NULL)", false, "Lines2",
       "Lines2 L1 | Note varchar(10) notnull | Flag bit notnull =NULL || DEFAULT #1 t0 c1 [Flag] =NULL"},
      {"CREATE TABLE Sales (CustId int, CONSTRAINT FK_A FOREIGN KEY (CustId) REFERENCES Customers (Id))", false,
       "Sales", "Sales L1 | CustId int notnull || FK_A t2 c1 [CustId] ->Customers"},
      // A column-level key covers its own column.
      {"CREATE TABLE Sales2 (CustId int REFERENCES Customers (Id), Code char(3) UNIQUE)", false, "Sales2",
       "Sales2 L1 | CustId int notnull | Code char(3) notnull || FOREIGN KEY #1 t2 c1 [CustId] ->Customers || "
       "UNIQUE #2 t4 c1 [Code]"},
      {"CREATE TABLE [dbo].[Stamps] ([When] datetime NOT NULL DEFAULT (getdate()), [Zero] int DEFAULT 0, "
       "[Word] varchar(9) DEFAULT ('loop'), [None] varchar(9) DEFAULT ('(none)'), [Seq] int IDENTITY)",
       false, "Stamps",
       "dbo.Stamps L1 | When datetime notnull =getdate() | Zero int notnull =0 | Word varchar(9) notnull ='loop' | "
       "None varchar(9) notnull ='(none)' | Seq int notnull id 1/1 || DEFAULT #1 t0 c1 [When] =getdate() || "
       "DEFAULT #2 t0 c1 [Zero] =0 || DEFAULT #3 t0 c1 [Word] ='loop' || DEFAULT #4 t0 c1 [None] ='(none)'"},
      // A default without parentheses keeps its call; a keyword inside a
      // literal starts no clause.
      {"CREATE TABLE Defaults2 (Later datetime DEFAULT getdate(), Kind varchar(9) DEFAULT ('check'))", false,
       "Defaults2",
       "Defaults2 L1 | Later datetime notnull =getdate() | Kind varchar(9) notnull ='check' || DEFAULT #1 t0 c1 "
       "[Later] =getdate() || DEFAULT #2 t0 c1 [Kind] ='check'"},
      {"CREATE TABLE [HumanResources].[Employee] ([MaritalStatus] [nchar](1) NOT NULL, CONSTRAINT "
       "[CK_Employee_MaritalStatus] CHECK (UPPER([MaritalStatus]) IN ('M', 'S')))",
       false, "HumanResources.Employee",
       "HumanResources.Employee L1 | MaritalStatus nchar(1) notnull || CK_Employee_MaritalStatus t3 c1 [] "
       "=(UPPER([MaritalStatus]) IN ('M', 'S'))"},
      {"CREATE TABLE Keys (A int NOT NULL, B int NOT NULL, CONSTRAINT PK_Keys PRIMARY KEY NONCLUSTERED (A ASC, [B] "
       "DESC))",
       false, "Keys", "Keys L1 | A int notnull | B int notnull || PK_Keys t1 c1 [A,B]"},
      // A clause right after a CLUSTERED key is a clause of its own.
      {"CREATE TABLE publishers (pub_id char(4) NOT NULL CONSTRAINT UPKCL_pubind PRIMARY KEY CLUSTERED\r\n"
       "  CHECK (pub_id in ('1389', '0736') OR pub_id like '99[0-9][0-9]'))",
       false, "publishers",
       "publishers L1 | pub_id char(4) notnull || UPKCL_pubind t1 c0 [pub_id] || CHECK #2 t3 c1 [] =(pub_id in "
       "('1389', '0736') OR pub_id like '99[0-9][0-9]')"},
      // Temporary tables are kept only with the objects that make them.
      {"CREATE TABLE #work (a int)", false, "#work", "<none>"},
      // A system-versioned table: the row period columns keep their NOT
      // NULL and every later item is read; the period is no column and an
      // inline index is an index of the table.
      {"CREATE TABLE Sim.Reading (ReadingID int NOT NULL, SensorNo int NOT NULL,\r\n"
       "  ValidFrom datetime2 GENERATED ALWAYS AS ROW START NOT NULL,\r\n"
       "  ValidTo datetime2 GENERATED ALWAYS AS ROW END NOT NULL,\r\n"
       "  PERIOD FOR SYSTEM_TIME (ValidFrom, ValidTo),\r\n"
       "  CONSTRAINT PK_Reading PRIMARY KEY (ReadingID),\r\n"
       "  CONSTRAINT FK_Reading FOREIGN KEY (SensorNo) REFERENCES Sim.Sensor (SensorNo),\r\n"
       "  CONSTRAINT UQ_Reading UNIQUE (SensorNo, ValidFrom), CONSTRAINT CK_Reading CHECK (ReadingID > 0),\r\n"
       "  INDEX IX_R NONCLUSTERED (SensorNo)\r\n"
       ") WITH (SYSTEM_VERSIONING = ON (HISTORY_TABLE = Sim.ReadingHistory))",
       false, "Sim.Reading",
       "Sim.Reading L1 | ReadingID int notnull | SensorNo int notnull | ValidFrom datetime2 notnull | ValidTo "
       "datetime2 notnull || PK_Reading t1 c1 [ReadingID] || FK_Reading t2 c1 [SensorNo] ->Sim.Sensor || UQ_Reading "
       "t4 c1 [SensorNo,ValidFrom] || CK_Reading t3 c1 [] =(ReadingID > 0) ## IX_R c1 (SensorNo)",
       kDialectSqlServer2005},
      {"CREATE TABLE dbo.Hidden (Id int NOT NULL PRIMARY KEY, Since datetime2 GENERATED ALWAYS AS ROW START HIDDEN, "
       "Till datetime2 GENERATED ALWAYS AS ROW END HIDDEN NOT NULL, PERIOD FOR SYSTEM_TIME (Since, Till), Note int)",
       true, "dbo.Hidden",
       "dbo.Hidden L1 | Id int notnull | Since datetime2 null* | Till datetime2 notnull | Note int null* || "
       "PRIMARY KEY #1 t1 c1 [Id]",
       kDialectSqlServer2005},
      // Inline indices of the table and of a column, of every form.
      {"CREATE TABLE dbo.Mem (Id int NOT NULL INDEX IX_Id NONCLUSTERED, Code char(2) INDEX IX_Code2 NOT NULL, "
       "Qty int NOT NULL, INDEX IX_Code UNIQUE CLUSTERED (Code DESC, Qty), INDEX NCCX NONCLUSTERED COLUMNSTORE "
       "(Qty), INDEX CCX CLUSTERED COLUMNSTORE, INDEX IX_Hash HASH (Id) WITH (BUCKET_COUNT = 64))",
       false, "dbo.Mem",
       "dbo.Mem L1 | Id int notnull | Code char(2) notnull | Qty int notnull ## IX_Id c1 (Id) ## IX_Code2 c1 (Code) ## "
       "IX_Code uc0 (Code DESC|Qty) ## NCCX c1 (Qty) ## CCX c0 () ## IX_Hash c1 (Id)",
       kDialectSqlServer2005},
      // A bracketed part after the owner, a parenthesis inside brackets.
      {"CREATE TABLE Sim.[Probe] (ID int NOT NULL)", false, "Sim.Probe", "Sim.Probe L1 | ID int notnull",
       kDialectSqlServer2005},
      {"CREATE TABLE dbo.[a(b)] (x int NOT NULL)", false, "dbo.a(b)", "dbo.a(b) L1 | x int notnull",
       kDialectSqlServer2005},
      // A table's key written after the last column without a comma covers
      // the columns it lists, not that column.
      {"CREATE TABLE dbo.Log1 (id int identity(1,1) NOT NULL, msg VARCHAR(1000) NULL CONSTRAINT PK_Log1 PRIMARY KEY "
       "CLUSTERED (id))",
       false, "dbo.Log1", "dbo.Log1 L1 | id int notnull id 1/1 | msg VARCHAR(1000) null || PK_Log1 t1 c0 [id]",
       kDialectSqlServer2005},
      // CLUSTERED or NONCLUSTERED directly followed by the list reads as
      // with a blank between, after a column and in the table's own items.
      {"CREATE TABLE dbo.W6 (a int, b int, flag bit DEFAULT(0) CONSTRAINT PK_W6 PRIMARY KEY CLUSTERED(a, b))", false,
       "dbo.W6", "dbo.W6 L1 | a int notnull | b int notnull | flag bit notnull =0 || DEFAULT #1 t0 c1 [flag] =0 || "
       "PK_W6 t1 c0 [a,b]",
       kDialectSqlServer2005},
      {"CREATE TABLE dbo.W7 (a int NOT NULL, b int NOT NULL, CONSTRAINT PK_W7 PRIMARY KEY CLUSTERED(a), "
       "CONSTRAINT UQ_W7 UNIQUE NONCLUSTERED(b, a))\r\nALTER TABLE dbo.W7 ADD CONSTRAINT UQ_W7b UNIQUE CLUSTERED(b)",
       false, "dbo.W7",
       "dbo.W7 L1 | a int notnull | b int notnull || PK_W7 t1 c0 [a] || UQ_W7 t4 c1 [b,a] || UQ_W7b t4 c0 [b]",
       kDialectSqlServer2005},
      {"CREATE TABLE dbo.Codes (id int NOT NULL, code char(3) UNIQUE (code, id))", true, "dbo.Codes",
       "dbo.Codes L1 | id int notnull | code char(3) null* || UNIQUE #1 t4 c1 [code,id]", kDialectSqlServer2005},
      {"CREATE TABLE dbo.Pairs (a int NOT NULL, b int NOT NULL, note varchar(9) PRIMARY KEY NONCLUSTERED (a, b) "
       "FOREIGN KEY (b) REFERENCES dbo.B (id))",
       true, "dbo.Pairs",
       "dbo.Pairs L1 | a int notnull | b int notnull | note varchar(9) null* || PRIMARY KEY #1 t1 c1 [a,b] || "
       "FOREIGN KEY #2 t2 c1 [b] ->dbo.B",
       kDialectSqlServer2005},
      // The columns a table's primary key lists are not nullable, as a
      // column whose own definition holds the key, unless they say NULL;
      // the key may stand before them or come with ALTER TABLE.
      {"CREATE TABLE dbo.K1 (a int, b int, c int, n int NULL, CONSTRAINT PK_K1 PRIMARY KEY CLUSTERED (a, [b] DESC, "
       "n))",
       true, "dbo.K1", "dbo.K1 L1 | a int notnull | b int notnull | c int null* | n int null || PK_K1 t1 c0 [a,b,n]",
       kDialectSqlServer2005},
      {"CREATE TABLE dbo.K2 (PRIMARY KEY (a), a int, b int UNIQUE)", true, "dbo.K2",
       "dbo.K2 L1 | a int notnull | b int null* || PRIMARY KEY #1 t1 c1 [a] || UNIQUE #2 t4 c1 [b]",
       kDialectSqlServer2005},
      {"CREATE TABLE dbo.K3 (a int, b int)\r\nALTER TABLE dbo.K3 ADD CONSTRAINT PK_K3 PRIMARY KEY (b)", true, "dbo.K3",
       "dbo.K3 L1 | a int null* | b int notnull || PK_K3 t1 c1 [b]", kDialectSqlServer2005},
      // A constraint after a referential action, in CREATE and in ALTER.
      {"CREATE TABLE Sales.Line (LineID int NOT NULL, OrderID int NOT NULL, ItemID int NOT NULL, DealID int NOT NULL, "
       "CONSTRAINT FK_O FOREIGN KEY (OrderID) REFERENCES Sales.Orders (OrderID) ON DELETE CASCADE ON UPDATE NO ACTION, "
       "CONSTRAINT PK_Line PRIMARY KEY (LineID))\r\n"
       "ALTER TABLE Sales.Line ADD CONSTRAINT FK_A FOREIGN KEY (OrderID) REFERENCES Sales.Orders (OrderID) ON DELETE "
       "CASCADE, CONSTRAINT FK_B FOREIGN KEY (ItemID, DealID) REFERENCES Sales.Deals (ItemID, DealID)",
       false, "Sales.Line",
       "Sales.Line L1 | LineID int notnull | OrderID int notnull | ItemID int notnull | DealID int notnull || FK_O t2 "
       "c1 [OrderID] ->Sales.Orders || PK_Line t1 c1 [LineID] || FK_A t2 c1 [OrderID] ->Sales.Orders || FK_B t2 c1 "
       "[ItemID,DealID] ->Sales.Deals",
       kDialectSqlServer2005},
  };
  for (const Case& c : cases) {
    SetEngineDialect(c.dialect);
    Settings().DefaultNull = c.defaultNull;
    Batch(c.sql);
    EXPECT_EQ(Table(c.table), c.expected) << c.sql;
  }
}

TEST_F(TableParserTest, AlterTableAddsAltersAndDrops) {
  SetLogMask(8);
  Batch("CREATE TABLE Orders (Id int NOT NULL, Amount money NULL, Old int, CONSTRAINT DF_X DEFAULT (1) FOR Old)");
  // ALTER COLUMN keeps the column's place and default.
  Batch(
      "ALTER TABLE Orders ADD Note varchar(50) NULL\r\n"
      "ALTER TABLE Orders WITH CHECK ADD CONSTRAINT FK_C FOREIGN KEY (Id) REFERENCES dbo.Customers (Id) "
      "ON DELETE CASCADE\r\n"
      "ALTER TABLE Orders ALTER COLUMN Old bigint NOT NULL\r\n"
      "ALTER TABLE Orders ADD CONSTRAINT DF_Amount DEFAULT (0) FOR [Amount]\r\n"
      "ALTER TABLE Orders DROP CONSTRAINT DF_X\r\n"
      "ALTER TABLE Orders DROP COLUMN Note");
  EXPECT_EQ(Table("Orders"),
            "Orders L1 | Id int notnull | Amount money null =0 | Old bigint notnull =1 || FK_C t2 c1 [Id] "
            "->dbo.Customers || DF_Amount t0 c1 [Amount] =0");
  Batch("ALTER TABLE Missing ADD x int");
  EXPECT_TRUE(Logged(T("Unable to alter table: Missing in file: test.sql as table has not been created.")));
  EXPECT_FALSE(Tables().Exists(T("Missing")));
}

TEST_F(TableParserTest, TableBatchFilesTheTableAndReadsItsHelp) {
  Settings().IncludeSource = true;
  Batch(
      "-- ##TBLD Orders ^^ What was ordered\r\n-- ##TBLCD Orders ^^ Id ^^ The key\r\n"
      "CREATE TABLE Orders (Id int)");
  const TableDetailPtr orders = Tables().Find(T("Orders"));
  ASSERT_TRUE(orders);
  EXPECT_EQ(orders->Description, T("What was ordered"));
  EXPECT_EQ(orders->Columns()->Item(T("Id"))->Description, T("The key"));
  EXPECT_EQ(orders->SourceFilename, T("test.sql"));
  EXPECT_NE(orders->Source.text().find(U"CREATE TABLE Orders"), Text::npos);
  const TOCDatumPtr entry = Run().Model.ObjectIndex->Find(T("Orders"));
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->ObjectType, 2);
  EXPECT_EQ(platform::FromUtf8(entry->IndexKey()), orders->IndexKeyString());
  const auto events = Sink().Named("CurrentTable");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].Args[0], T("Orders"));
}

TEST_F(TableParserTest, ProcedureKeepsItsTemporaryTablesAndTableVariables) {
  Run().Model.CustomSections = std::make_shared<TOCSections>();
  Run().Model.CustomSections->Add(T("Work tables"), T("Work tables"), false, 0);
  Batch(
      "-- ##AT Work tables\r\n"
      "CREATE PROCEDURE usp_load AS\r\n"
      "CREATE TABLE #work (a int NOT NULL, b varchar(10))\r\n"
      "DECLARE @t TABLE (a int), @n int\r\n"
      "EXEC ('CREATE TABLE #dyn (x int)')\r\n"
      "SELECT a FROM #work");
  const ProcDetailPtr proc = Procedures().Find(T("usp_load"));
  ASSERT_TRUE(proc);
  ASSERT_TRUE(proc->TableDetails());
  TableDetails& own = *proc->TableDetails();
  ASSERT_EQ(own.Count(), 2);
  EXPECT_EQ(Describe(*own.Find(T("#work"))), "#work L2 | a int notnull | b varchar(10) notnull");
  EXPECT_EQ(Describe(*own.Find(T("@t"))), "@t L4 | a int notnull");
  EXPECT_TRUE(proc->UsesTempTables);
  const Text suffix = T("_") + proc->IndexKeyString();
  EXPECT_EQ(own.Find(T("#work"))->IndexKeyString(), T("2_1") + suffix);
  // The owner's applies-to group links to the local page, not to a
  // table of the run.
  const auto& groups = Run().Model.CustomGroupData;
  ASSERT_TRUE(groups && groups->Exists(T("Work tables")));
  const TOCDatumPtr entry = groups->Item(T("Work tables"))->Find(T("#work"));
  ASSERT_TRUE(entry);
  EXPECT_EQ(platform::FromUtf8(entry->IndexKey()), own.Find(T("#work"))->IndexKeyString());
  EXPECT_EQ(Tables().Count(), 0);
}

// Each temporary table of a procedure reads its own list, its precisions
// whole, whatever follows the list in the rest of the procedure: more
// precisions, an operator, or no closing parenthesis at all.
TEST_F(TableParserTest, EachTemporaryTableReadsItsOwnList) {
  Batch(
      "CREATE PROCEDURE usp_many AS\r\n"
      "CREATE TABLE #a (x decimal(10, 2), y numeric(5,1))\r\n"
      "SELECT cast(1 as decimal(12,3)) FROM t WHERE z IN (1,2)\r\n"
      "CREATE TABLE #b (p int, q decimal(8,4)) (1,2)\r\n"
      "CREATE TABLE #c (r decimal(3,1)) + (s int, v decimal(2,1))\r\n"
      "CREATE TABLE #d (t varchar(10), u decimal(7,2)\r\n");
  const ProcDetailPtr proc = Procedures().Find(T("usp_many"));
  ASSERT_TRUE(proc && proc->TableDetails());
  std::string all;
  for (const TableDetailPtr& table : *proc->TableDetails()) all += Describe(*table) + "\n";
  // An operator after the list carries the expression on into what follows.
  EXPECT_EQ(all,
            "#a L2 | x decimal(10, 2) notnull | y numeric(5,1) notnull\n"
            "#b L2 | p int notnull | q decimal(8,4) notnull\n"
            "#c L2 | r decimal(3,1)) + (s int, v decimal(2,1) notnull\n"
            "#d L2 | t varchar(10) notnull | u decimal(7,2) notnull\n");
}

TEST_F(TableParserTest, TemporaryTablesNeedIncludeTemps) {
  Settings().IncludeTemps = false;
  Batch("CREATE PROCEDURE usp_load AS CREATE TABLE #work (a int) DECLARE @t TABLE (a int)");
  const ProcDetailPtr proc = Procedures().Find(T("usp_load"));
  ASSERT_TRUE(proc);
  EXPECT_TRUE(!proc->TableDetails() || proc->TableDetails()->Count() == 0);
}

// A table created in a literal, or one whose name dynamic SQL builds at run
// time, is reported and not read.
TEST_F(TableParserTest, DynamicallyCreatedTablesAreReportedNotRead) {
  TableDetails own;
  ProcessTable(Ctx(), T("select 'x' exec ('create table #d (a int)')"), {}, {}, own, nullptr, nullptr, true, 0);
  EXPECT_EQ(own.Count(), 0);
  EXPECT_TRUE(
      Logged(T("Attempt to process a dynamically created table in file [test.sql].  Dynamically created "
               "tables are not supported in this version of Cartalune.")));
  Batch(
      "CREATE TABLE QUOTENAME(SCHEMA_NAME()) . @OutputTableName (ID INT)\r\n"
      "CREATE TABLE dbo.@t (ID INT)\r\nALTER TABLE QUOTENAME(DB_NAME()) . x ADD y int");
  EXPECT_EQ(Tables().Count(), 0);
  EXPECT_TRUE(Logged(T("The table defined in file [test.sql] is named by an expression known only when its code "
                       "runs: it is not documented.")));
}

TEST_F(TableParserTest, FirebirdRecreateDropsTheOldTableAndItsIndices) {
  SetEngineDialect(kDialectFirebird);
  Batch("CREATE TABLE job (a int, b int);");
  auto& indices = *Run().Model.Current.DocumentedIndices;
  const IndexDetailPtr index = indices.Add(T("job.ix_a"));
  index->Name = T("ix_a");
  index->TableName = T("job");
  Run().Model.ObjectIndex->Add(T("job.ix_a"), {}, index->IndexKeyString());
  const Text oldKey = Tables().Find(T("job"))->IndexKeyString();
  Batch("RECREATE TABLE job (c int);");
  EXPECT_EQ(Table("job"), "job L1 | c int notnull");
  EXPECT_NE(Tables().Find(T("job"))->IndexKeyString(), oldKey);
  EXPECT_FALSE(indices.Exists(T("job.ix_a")));
  EXPECT_FALSE(Run().Model.ObjectIndex->Exists(T("job.ix_a")));
  EXPECT_EQ(platform::FromUtf8(Run().Model.ObjectIndex->Find(T("job"))->IndexKey()), Tables().Find(T("job"))->IndexKeyString());
}

TEST_F(TableParserTest, FirebirdDefaultsAreColumnValuesOnly) {
  SetEngineDialect(kDialectFirebird);
  Batch(
      "CREATE TABLE country (country COUNTRYNAME NOT NULL, currency VARCHAR(10) DEFAULT 'USD' NOT NULL, "
      "PRIMARY KEY (country));");
  EXPECT_EQ(Table("country"),
            "country L1 | country COUNTRYNAME notnull | currency VARCHAR(10) notnull ='USD' || PRIMARY KEY #1 t1 c1 "
            "[country]");
}

// Truncated, unbalanced and repeated texts end without a failure; what
// can be read of them is read.
TEST_F(TableParserTest, HostileTableTextsAreReadAsFarAsTheyGo) {
  Text many;
  for (int i = 0; i < 5000; ++i) many += T("create table t") + ToText(i) + T(" (a int, b decimal(10,");
  const Text texts[] = {T("CREATE TABLE"), T("CREATE TABLE t ("), T("CREATE TABLE u (a int DEFAULT ('x"),
                        T("CREATE TABLE v (a int CONSTRAINT)"), T("ALTER TABLE v DROP"), T("ALTER TABLE v ADD ,,,"),
                        T("CREATE TABLE w (") + Text(3000, U'(') + T("a int"), T("CREATE TABLE x ((((a int))))"),
                        many};
  for (const Text& text : texts) ProcessBatch(Ctx(), T(" \r\n") + text);
  EXPECT_TRUE(Tables().Exists(T("t")));
  EXPECT_TRUE(Tables().Exists(T("t4999")));
}

TEST(StripSortOrderTest, CleansAndDropsTheSortWord) {
  struct Case {
    const char* name;
    const char* expected;
  } cases[] = {{"[Id] ASC", "Id"}, {"Name desc", "Name"}, {"[Order Id]", "Order Id"}, {"Ascent", "Ascent"}};
  for (const Case& c : cases) {
    size_t removed = 0;
    EXPECT_EQ(ToUtf8(StripSortOrder(T(c.name), removed)), c.expected);
  }
}

}  // namespace
}  // namespace fendrake
