// User defined types and domains into the engine's type collection: each
// type is written out in one line so that a case states all of what the
// reader made of it.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/analysis/objects/ObjectParsers.h"
#include "engine/analysis/objects/TypeParser.h"
#include "engine/model/TOCData.h"
#include "engine/support/Masking.h"
#include "tests/engine/analysis/AnalysisFixture.h"

namespace fendrake {
namespace {

using platform::T;
using platform::ToUtf8;

// "name base null|notnull [user=u] [default=d] [check=c]"
std::string Describe(const UDTDetail& type) {
  // Nullability is written every time, the other parts only when set and in a fixed order. A
  // domain with default 0 and a check reads "salary NUMERIC(10,2) null default=0 check=(VALUE >
  // 0)".
  Text out = type.Name + T(" ") + type.BaseTypeName + (type.Nullable ? T(" null") : T(" notnull"));
  if (!type.User.empty()) out += T(" user=") + type.User;
  if (!type.Default.empty()) out += T(" default=") + type.Default;
  if (!type.Constraint.empty()) out += T(" check=") + type.Constraint;
  // Stored texts can still carry masked letters, for instance inside a quoted default, and would
  // not compare equal to the plain text of a case.
  UnmaskLetters(out);
  return ToUtf8(out);
}

// Shares one type collection between the parser calls and the checks. Tests read a batch directly
// with Read or through the classifier with ProcessOneBatch, then look at the result as one line of
// text with Type.
class TypeParserTest : public testing::AnalysisTest {
 protected:
  void SetUp() override {
    AnalysisTest::SetUp();
    // Lets the "Processing create for UDT" lines into the log, which one test looks for. TearDown
    // sets the mask to 0.
    SetLogMask(4);
    Settings().ParseUDTs = true;
    // Emptied here and again in TearDown, so that counts start from zero whichever test ran
    // before.
    Types().RemoveAll();
  }
  // The clean-up comes before the base class's, since Types() still needs the context.
  void TearDown() override {
    SetLogMask(0);
    Types().RemoveAll();
    AnalysisTest::TearDown();
  }
  // The context points to the pointer that holds the collection, hence the two dereferences.
  UDTDetails& Types() { return **Ctx().SharedUDTs; }
  TOCData& ObjectIndex() { return **Ctx().ObjectIndex; }
  // One type batch as the classifier hands it over.
  void Read(const char* code) {
    // The same text serves as code and as source, and no help comments are passed.
    Text text = T(code);
    ProcessUDTBatch(Ctx(), text, text, T(""));
  }
  std::string Type(const char* name) {
    const UDTDetailPtr type = Types().Find(T(name), true);
    return type ? Describe(*type) : "<none>";
  }
  // Compares whole lines, so the expected text must be the complete message, final full stop
  // included where there is one.
  bool Logged(const char* line) const {
    // Kept in a local so that begin and end below belong to the same container.
    const auto lines = LogLines();
    return std::find(lines.begin(), lines.end(), T(line)) != lines.end();
  }
};

struct TypeCase {
  int32_t dialect;
  // The nullability assumed when the statement leaves it open. The same named sp_addtype call
  // appears with both values and gives null for true, notnull for false.
  bool defaultNull;
  const char* code;
  const char* name;
  const char* expected;
};

TEST_F(TypeParserTest, DefinitionsGiveBaseTypeNullabilityOwnerDefaultAndConstraint) {
  // An explicit NULL or NOT NULL wins over the default setting, wherever it stands: before or
  // after DEFAULT and CHECK. The NULL of DEFAULT NULL is a value, and the one in VALUE IS NULL
  // belongs to the check; neither is taken for the type's nullability.
  const TypeCase cases[] = {
      // sp_addtype, positional and named
      {kDialectSqlServer2000, true, "EXEC sp_addtype Phone, 'varchar(20)', 'NOT NULL'", "Phone",
       "Phone varchar(20) notnull"},
      {kDialectSqlServer2000, true, "EXEC sp_addtype @typename = Phone, @phystype = 'varchar(20)'", "Phone",
       "Phone varchar(20) null"},
      {kDialectSqlServer2000, false, "EXEC sp_addtype @typename = Phone, @phystype = 'varchar(20)'", "Phone",
       "Phone varchar(20) notnull"},
      {kDialectSqlServer2000, false, "execute sp_addtype id ,'varchar(11)' ,'NOT NULL'", "id",
       "id varchar(11) notnull"},
      {kDialectSqlServer2000, false, "exec sp_addtype Phone, 'int', 'null', @owner = dbo", "Phone",
       "Phone int null user=dbo"},
      {kDialectSqlServer2000, false, "exec sp_addtype Phone, 'int', 'null', 'dbo'", "Phone",
       "Phone int null user=dbo"},
      {kDialectSqlServer2000, true, "exec sp_addtype @phystype = 'decimal(10,2)', @nulltype = N'NOT NULL', "
                                    "@typename = [Money]",
       "Money", "Money decimal(10,2) notnull"},
      {kDialectSqlServer2000, true, "exec sp_addtype Flag, bit, 'NOT NULL';", "Flag", "Flag bit notnull"},
      // CREATE TYPE ... FROM in SQL Server 2005 only
      {kDialectSqlServer2005, false, "CREATE TYPE Phone FROM varchar(20) NULL", "Phone", "Phone varchar(20) null"},
      {kDialectSqlServer2005, true, "CREATE TYPE [Flag] FROM bit NOT NULL;", "Flag", "Flag bit notnull"},
      {kDialectSqlServer2005, true, "CREATE TYPE dbo.Code FROM [nchar](3);", "dbo.Code", "dbo.Code nchar(3) null"},
      {kDialectSqlServer2000, false, "CREATE TYPE Phone FROM varchar(20) NULL", "Phone", "<none>"},
      {kDialectSqlServer2005, false, "CREATE TYPE Point EXTERNAL NAME Geo.Point", "Point", "<none>"},
      {kDialectSqlServer2005, false, "CREATE TYPE Lines AS TABLE (id int)", "Lines", "<none>"},
      // Firebird domains
      {kDialectFirebird, true, "CREATE DOMAIN D_QTY AS INTEGER DEFAULT 0 CHECK (VALUE >= 0) NOT NULL", "D_QTY",
       "D_QTY INTEGER notnull default=0 check=(VALUE >= 0)"},
      {kDialectFirebird, true, "CREATE DOMAIN n AS INTEGER NOT NULL;", "n", "n INTEGER notnull"},
      {kDialectFirebird, false, "CREATE DOMAIN firstname AS VARCHAR(15);", "firstname", "firstname VARCHAR(15) null"},
      {kDialectFirebird, false, "CREATE DOMAIN salary AS NUMERIC(10,2) DEFAULT 0 CHECK (VALUE > 0);", "salary",
       "salary NUMERIC(10,2) null default=0 check=(VALUE > 0)"},
      {kDialectFirebird, true,
       "CREATE DOMAIN prodtype AS VARCHAR(12) DEFAULT 'software' NOT NULL CHECK (VALUE IN ('software', 'N/A'));",
       "prodtype", "prodtype VARCHAR(12) notnull default='software' check=(VALUE IN ('software', 'N/A'))"},
      {kDialectFirebird, false,
       "CREATE DOMAIN deptno AS CHAR(3) CHECK (VALUE = '000' OR VALUE IS NULL);", "deptno",
       "deptno CHAR(3) null check=(VALUE = '000' OR VALUE IS NULL)"},
      {kDialectFirebird, false, "CREATE DOMAIN d CHAR(3) NOT NULL", "d", "d CHAR(3) notnull"},
      {kDialectFirebird, false, "CREATE DOMAIN d AS INTEGER DEFAULT NULL", "d", "d INTEGER null default=NULL"},
      {kDialectFirebird, false, "CREATE DOMAIN d AS VARCHAR(5) CHARACTER SET UTF8 COLLATE UNICODE", "d",
       "d VARCHAR(5) CHARACTER SET UTF8 COLLATE UNICODE null"},
      {kDialectFirebird, false, "CREATE DOMAIN d AS VARCHAR(5) DEFAULT '' COLLATE UNICODE", "d",
       "d VARCHAR(5) notnull default=''"},
      {kDialectFirebird, true, "CREATE DOMAIN d AS VARCHAR(5) DEFAULT '' COLLATE UNICODE", "d",
       "d VARCHAR(5) null default=''"},
      // SQL Anywhere domains and data types, and its sp_addtype calls
      {kDialectSqlAnywhere, true, "CREATE DOMAIN d_code CHAR(3) NOT NULL", "d_code", "d_code CHAR(3) notnull"},
      {kDialectSqlAnywhere, false, "CREATE DATATYPE d_id AS INTEGER NULL DEFAULT 1", "d_id",
       "d_id INTEGER null default=1"},
      {kDialectSqlAnywhere, true, "call sp_addtype(Phone, 'varchar(20)', 'not null')", "Phone",
       "Phone varchar(20) notnull"},
      {kDialectSqlAnywhere, true, "CALL sp_addtype Phone, 'varchar(20)'", "Phone", "Phone varchar(20) null"},
  };
  for (const TypeCase& c : cases) {
    SCOPED_TRACE(c.code);
    Types().RemoveAll();
    SetEngineDialect(c.dialect);
    // Set anew for each case and before the read, because nullability is settled while the
    // statement is parsed.
    Settings().DefaultNull = c.defaultNull;
    Read(c.code);
    EXPECT_EQ(Type(c.name), c.expected);
  }
}

TEST_F(TypeParserTest, AStoredTypeHasItsEntrySourceAndFile) {
  // Nothing but a blank separates the two calls, so the second exec must end the first one.
  const char* code = " exec sp_addtype Phone, 'varchar(20)', 'NOT NULL' exec sp_addtype Zip, 'char(5)'";
  Read(code);
  ASSERT_EQ(Types().Count(), 2);
  const UDTDetailPtr phone = Types().Find(T("Phone"), true);
  ASSERT_TRUE(phone);
  // Each of several types of a batch keeps its own statement as source.
  EXPECT_EQ(phone->Source, T("exec sp_addtype Phone, 'varchar(20)', 'NOT NULL'"));
  EXPECT_EQ(Types().Find(T("Zip"), true)->Source, T("exec sp_addtype Zip, 'char(5)'"));
  EXPECT_EQ(phone->SourceFilename, T("test.sql"));
  // Only the start of the key is fixed here; the whole key is compared with the index entry's
  // below.
  EXPECT_EQ(phone->IndexKeyString().substr(0, 2), T("7_"));
  const TOCDatumPtr entry = ObjectIndex().Item(T("Phone"));
  EXPECT_EQ(entry->ObjectType, kTypeUDT);
  EXPECT_EQ(platform::FromUtf8(entry->IndexKey()), phone->IndexKeyString());
  // After the batch the current object is the type read last, Zip, and not the first.
  EXPECT_EQ(*Ctx().CurrentObjectName, T("Zip"));
  EXPECT_TRUE(Logged("Processing create for UDT [Phone] located in file [test.sql]."));
}

TEST_F(TypeParserTest, TheOnlyTypeOfABatchKeepsTheWholeBatchAsSource) {
  // Each batch carries more than the bare definition: a leading blank, a trailing comment, a PRINT
  // or line breaks. All of it must come back in the source.
  const char* cases[][2] = {
      {" exec sp_addtype Phone, 'varchar(20)' -- the phone type\r\n PRINT 'done'", "Phone"},
      {" CREATE TYPE [Flag] FROM bit NOT NULL; PRINT 'done'", "Flag"},
      {" CREATE DOMAIN salary\r\n AS NUMERIC(10,2)\r\n DEFAULT 0;", "salary"},
  };
  const int32_t dialects[] = {kDialectSqlServer2000, kDialectSqlServer2005, kDialectFirebird};
  // Cases and dialects are paired by position, so a new case needs its dialect in the same place
  // and a higher bound here.
  for (size_t i = 0; i < 3; ++i) {
    Types().RemoveAll();
    SetEngineDialect(dialects[i]);
    // Goes through the classifier, so the source is checked as a run would store it.
    ProcessOneBatch(cases[i][0]);
    const UDTDetailPtr type = Types().Find(T(cases[i][1]), true);
    ASSERT_TRUE(type) << cases[i][0];
    // Kept whatever IncludeSource says.
    EXPECT_EQ(type->Source, T(cases[i][0]));
  }
}

TEST_F(TypeParserTest, EachStatementOfAManyTypeBatchIsItsTypesSource) {
  // With several types in a batch each source is cut to its own statement. A closing semicolon
  // belongs to it; the PRINT, GRANT or select that follows does not. The name says which type of
  // the batch is checked, once the first and otherwise the last.
  const struct {
    int32_t dialect;
    const char* code;
    const char* name;
    const char* source;
  } cases[] = {
      {kDialectSqlServer2005, "CREATE TYPE a FROM int NOT NULL; CREATE TYPE b FROM bit PRINT 'x'", "b",
       "CREATE TYPE b FROM bit"},
      {kDialectSqlServer2005, "CREATE TYPE a FROM int NOT NULL; CREATE TYPE b FROM bit", "a",
       "CREATE TYPE a FROM int NOT NULL;"},
      {kDialectFirebird, "CREATE DOMAIN a AS INTEGER; CREATE DOMAIN b AS CHAR(3) CHECK (VALUE > 'A'); GRANT x", "b",
       "CREATE DOMAIN b AS CHAR(3) CHECK (VALUE > 'A');"},
      {kDialectSqlAnywhere, "call sp_addtype(a, 'int') call sp_addtype(b, 'int') select 1", "b",
       "call sp_addtype(b, 'int')"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    Types().RemoveAll();
    SetEngineDialect(c.dialect);
    Read(c.code);
    const UDTDetailPtr type = Types().Find(T(c.name), true);
    ASSERT_TRUE(type);
    // Unmasking changes its argument, so it works on a copy and leaves the stored source alone.
    Text source = type->Source;
    UnmaskLetters(source);
    EXPECT_EQ(ToUtf8(source), c.source);
  }
}

TEST_F(TypeParserTest, ACallOutOfStepOrAnUnreadableNullTypeIsLogged) {
  // The call ends where the base type should follow, so there is nothing to store and the name
  // alone goes into the message.
  Read(" EXEC sp_addtype Phone");
  EXPECT_EQ(Types().Count(), 0);
  EXPECT_TRUE(Logged("Attempt to process UDT [Phone] loss of sync in file [test.sql].  Type will not be added"));

  // A statement that ends after its base type leaves the next one alone.
  SetEngineDialect(kDialectSqlServer2005);
  Read(" CREATE TYPE a FROM int; PRINT 'x' CREATE TYPE b FROM bit ; PRINT 'y'");
  EXPECT_EQ(Types().Count(), 2);
  // The log is searched from its start, so this must stay ahead of the 'maybe' call below, which
  // does produce that message.
  EXPECT_EQ(LogText().find("Unable to determine"), std::string::npos) << LogText();
  SetEngineDialect(kDialectSqlServer2000);

  // Gives the fallback a known value: 'maybe' is neither null nor not null, so Odd becomes null
  // because of this setting.
  Settings().DefaultNull = true;
  Read(" EXEC sp_addtype Odd, 'int', 'maybe'");
  EXPECT_EQ(Type("Odd"), "Odd int null");
  EXPECT_TRUE(Logged("Unable to determine nullability of [maybe] for UDT [Odd] in file [test.sql].  Assuming "
                     "default for system."));
}

TEST_F(TypeParserTest, ATypeBatchThroughTheClassifier) {
  // The pubs script's three calls in one batch, each with its own source.
  ProcessOneBatch(" \r\nexecute sp_addtype id ,'varchar(11)' ,'NOT NULL'\r\nexecute sp_addtype tid "
                  ",'varchar(6)' ,'NOT NULL'\r\nexecute sp_addtype empid ,'char(9)' ,'NOT NULL'\r\n");
  // These calls have a blank before each comma, which must not end up in the name or the type.
  EXPECT_EQ(Type("id"), "id varchar(11) notnull");
  EXPECT_EQ(Type("tid"), "tid varchar(6) notnull");
  EXPECT_EQ(Type("empid"), "empid char(9) notnull");
  // SQL Anywhere: its domains, then its sp_addtype calls, of one batch.
  Types().RemoveAll();
  SetEngineDialect(kDialectSqlAnywhere);
  ProcessOneBatch(" \r\nCREATE DOMAIN d_code CHAR(3) NOT NULL;\r\ncall sp_addtype(Phone, 'varchar(20)', 'null');\r\n");
  EXPECT_EQ(Type("d_code"), "d_code CHAR(3) notnull");
  EXPECT_EQ(Type("Phone"), "Phone varchar(20) null");
  // Back to a dialect in which this exec call is read as a type, and with an empty collection, so
  // that the count of 0 can only come from ParseUDTs being off.
  SetEngineDialect(kDialectSqlServer2000);
  Types().RemoveAll();
  Settings().ParseUDTs = false;
  ProcessOneBatch(" exec sp_addtype Phone, 'int'");
  EXPECT_EQ(Types().Count(), 0);
}

TEST_F(TypeParserTest, ManyDomainsInOneBatchAreEachReadToTheirOwnEnd) {
  SetEngineDialect(kDialectFirebird);
  Text code;
  // Even domains say nothing about null and odd ones say NOT NULL, with only a blank between them:
  // "CREATE DOMAIN d0 AS INTEGER CREATE DOMAIN d1 AS INTEGER NOT NULL". Reading past the end of d0
  // would pick up the NOT NULL of d1.
  for (int i = 0; i < 200; ++i) {
    code += T("CREATE DOMAIN d") + platform::ToText(i) + T(" AS INTEGER") + (i % 2 ? T(" NOT NULL") : T("")) +
            T(" ");
  }
  ProcessUDTBatch(Ctx(), code, code, T(""));
  ASSERT_EQ(Types().Count(), 200);
  // The first and the last domain are checked: d0 has a NOT NULL neighbour behind it, and d199
  // ends with the batch.
  EXPECT_EQ(Type("d0"), "d0 INTEGER null");
  EXPECT_EQ(Type("d199"), "d199 INTEGER notnull");
}

TEST_F(TypeParserTest, HelpTagsReachTheType) {
  Text code = T(" exec sp_addtype Phone, 'varchar(20)'");
  // The tag arrives in the comments argument, apart from the code, and finds its type by the name
  // Phone.
  ProcessUDTBatch(Ctx(), code, code, T("-- ##UDTD Phone ^^ A phone number \r\n"));
  const UDTDetailPtr phone = Types().Find(T("Phone"), true);
  ASSERT_TRUE(phone);
  // The text after ^^ is stored without the blanks around it or the line break.
  EXPECT_EQ(phone->Description, T("A phone number"));
}

}  // namespace
}  // namespace fendrake
