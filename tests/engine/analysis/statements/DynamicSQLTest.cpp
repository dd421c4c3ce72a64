#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/analysis/batch/BatchClassifier.h"
#include "engine/analysis/statements/BodyAnalysis.h"
#include "engine/analysis/statements/DynamicSQL.h"
#include "engine/analysis/statements/StringCommands.h"
#include "engine/support/Masking.h"
#include "engine/support/Placeholders.h"
#include "tests/engine/analysis/AnalysisFixture.h"

namespace fendrake {
namespace {

using platform::T;

class DynamicSQLTest : public testing::AnalysisTest {
 protected:
  // The batch after CheckDynamicSQL, letters unmasked for comparison.
  Text Checked(const char* sql, Attributes& dynamic) {
    Text code = T(sql);
    CheckDynamicSQL(Ctx(), code, dynamic);
    UnmaskLetters(code);
    return code;
  }
  Text Checked(const char* sql) {
    Attributes dynamic;
    return Checked(sql, dynamic);
  }
};

TEST_F(DynamicSQLTest, DecodedTextIsSplicedInFrontOfTheExec) {
  struct Case {
    const char* sql;
    const char* expected;
  };
  const Case cases[] = {
      {"declare @s nvarchar(100); set @s = N'select a from dbo.T'; exec sp_executesql @s",
       "declare @s nvarchar(100); set @s = N'select a from dbo.T';  select a from dbo.T exec sp_executesql @s"},
      // A variable inside its own assignment is the value before it.
      {"set @s = 'delete from T'; set @s = @s + ' where x = 1'; exec (@s)",
       "set @s = 'delete from T'; set @s = @s + ' where x = 1';  delete from T  where x = 1 exec (@s)"},
      // A DECLARE gives the variable its first value.
      {"declare @s nvarchar(max) = N'select 6'; exec (@s)", "declare @s nvarchar(max) = N'select 6';  select 6 exec (@s)"},
      {"declare @s as varchar(20) = 'select 7'; set @s += ' as c'; exec (@s)",
       "declare @s as varchar(20) = 'select 7'; set @s += ' as c';  select 7  as c exec (@s)"},
      {"exec ('select 1')", " select 1 exec ('select 1')"},
      {"exec sys.sp_executesql N'select 2'", " select 2 exec sys.sp_executesql N'select 2'"},
      {"exec [dbo].sp_executesql @stmt = N'select 3'", " select 3 exec [dbo].sp_executesql @stmt = N'select 3'"},
      {"exec @rc = sp_executesql N'select 4'", " select 4 exec @rc = sp_executesql N'select 4'"},
      {"exec ('select ''it''''s''')", " select 'it''s' exec ('select ''it''''s''')"},
      // Two EXECs: the second one is found where it stood before the first splice.
      {"exec ('select 1') exec ('select 2')", " select 1 exec ('select 1')  select 2 exec ('select 2')"},
      // A function between literals stays as written, marked as a value of
      // the run.
      {"exec ('select ' + char(39) + 'x')", " select  \U0000E017char(39) x exec ('select ' + char(39) + 'x')"},
      {"grant execute on P to R", "grant execute on P to R"},
      {"exec dbo.p 'select 1'", "exec dbo.p 'select 1'"},
      // A variable or temporary table named after the keyword runs nothing.
      {"if @Execute = 'Y' exec ('select 5')", "if @Execute = 'Y'  select 5 exec ('select 5')"},
      {"insert #exec (a) values (1)", "insert #exec (a) values (1)"},
  };
  for (const Case& c : cases) EXPECT_EQ(Checked(c.sql), T(c.expected)) << c.sql;
}

TEST_F(DynamicSQLTest, AVariableNamedExecuteIsNotAnExec) {
  const char* sql = "if @Execute = 'Y' begin set @Error = 1 end";
  EXPECT_EQ(Checked(sql), T(sql));
  EXPECT_EQ(LogText().find("Attempt to locate a valid expression"), std::string::npos) << LogText();
}

TEST_F(DynamicSQLTest, ACreateGoesToTheDynamicListAndLeavesTheBatch) {
  Attributes dynamic;
  const char* sql = "exec ('create view V as select 1 as c')";
  EXPECT_EQ(Checked(sql, dynamic), T(sql));
  ASSERT_EQ(dynamic.Count(), 1);
  EXPECT_EQ(dynamic.Items()[0]->Key, T("0"));
  EXPECT_EQ(dynamic.Items()[0]->Value, T("create view V as select 1 as c"));

  Settings().IncludeDynamicSQLCreate = false;
  EXPECT_EQ(Checked(sql, dynamic), T(sql));
  EXPECT_EQ(dynamic.Count(), 0);
}

TEST_F(DynamicSQLTest, WithoutProcessDynamicSQLOnlyKeywordsAreMasked) {
  Settings().ProcessDynamicSQL = false;
  Attributes dynamic;
  Text code = T("exec ('select 1')");
  CheckDynamicSQL(Ctx(), code, dynamic);
  EXPECT_EQ(code[7], kCode184);
  EXPECT_EQ(code.size(), 17u);
  EXPECT_EQ(dynamic.Count(), 0);
}

TEST_F(DynamicSQLTest, AnOddQuoteOfTheSplicedTextIsMasked) {
  // The decoded text "select 'x" would leave the rest of the batch inside a
  // string; "update t" after it must stay code.
  Text code = T("exec ('select ''x') update t set a = 1");
  Attributes dynamic;
  CheckDynamicSQL(Ctx(), code, dynamic);
  EXPECT_EQ(code.substr(0, 11), T(" select ") + Text(1, kCode5) + T("x "));
  EXPECT_NE(code.find(U"update t"), Text::npos);
}

TEST_F(DynamicSQLTest, ALongCreateTextIsKeptWholeWithALogLine) {
  Attributes dynamic;
  dynamic.SetAttributeLength(50);
  Text code = T("exec ('create view V as select 1 as c") + Text(100, U' ') + T("from t')");
  CheckDynamicSQL(Ctx(), code, dynamic);
  ASSERT_EQ(dynamic.Count(), 1);
  EXPECT_EQ(dynamic.Items()[0]->Value.size(), 30u + 100u + 6u);
  EXPECT_NE(LogText().find("is kept whole"), std::string::npos);
}

TEST_F(DynamicSQLTest, SelfReferringAssignmentsResolveBackwardsAndEnd) {
  // Each assignment adds to the one before; a thousand of them must neither
  // recurse without end nor cost a pass over the batch per step.
  Text batch = T("set @s = 'a'");
  for (int i = 0; i < 1000; ++i) batch += T("; set @s = @s + 'b'");
  batch += T("; exec (@s)");
  const Text rebuilt = GetDynamicString(batch, T("@s"), batch.size(), {}, false, T("f.sql"));
  EXPECT_EQ(rebuilt.substr(0, 9), T("'a' + 'b'"));
  EXPECT_EQ(rebuilt.size(), 3u + 1000u * 6u);
}

TEST_F(DynamicSQLTest, VariableNamesAreNotPatterns) {
  const Text batch = T("set @a.b = 'x'; set @a = 'y'; exec (@a)");
  EXPECT_EQ(GetDynamicString(batch, T("@a"), batch.size(), {}, false, T("f.sql")), T("'y'"));
  EXPECT_EQ(GetDynamicString(batch, T("@a+"), batch.size(), {}, false, T("f.sql")), T(""));
}

// Each step adds to the text of the one before, which it shares instead
// of copying: 700 steps build a text of 60 KB, far below the length limit,
// however much copying each step's text again would have cost.
TEST_F(DynamicSQLTest, AppendingAssignmentsAreRebuiltWhole) {
  for (const char* assignment : {"; set @s = @s + ", "; set @s += "}) {
    SCOPED_TRACE(assignment);
    ClearLog();
    Text batch = T("set @s = 'select a from dbo.T where 1 = 1'");
    size_t expected = 33;
    for (int i = 0; i < 700; ++i) {
      const Text n = platform::ToText(i);
      const Text literal = T("' and column_number_") + n + T(" = 1 or other_column_") + n + T(" is null'");
      batch += T(assignment) + literal;
      expected += 3 + literal.size();
    }
    batch += T("; exec (@s)");
    const Text rebuilt = GetDynamicString(batch, T("@s"), batch.size(), {}, false, T("f.sql"));
    EXPECT_EQ(rebuilt.size(), expected);
    EXPECT_TRUE(rebuilt.ends_with(U" + ' and column_number_699 = 1 or other_column_699 is null'"));
    EXPECT_EQ(LogText().find("grew past"), std::string::npos);
  }
}

// The limit counts what the EXECs of a batch run: once a text was cut
// short, later EXECs of the batch get nothing more.
TEST_F(DynamicSQLTest, TheLengthLimitCountsTheTextsTheBatchRuns) {
  Text batch = T("set @s = 'abcdefghij'");
  for (int i = 0; i < 25; ++i) batch += T("; set @s = @s + @s");
  DynamicStringReader reader(batch, T("f.sql"), {});
  const Text first = reader.GetDynamicString(T("@s"), batch.size() + 1, {}, false);
  EXPECT_GT(first.size(), 2'000'000u);
  EXPECT_LE(first.size(), 4'000'000u);
  EXPECT_EQ(reader.GetDynamicString(T("@s"), batch.size() + 1, {}, false), T(""));
  const auto lines = LogLines();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const Text& line) { return line.find(U"grew past") != Text::npos; }),
            1);
}

TEST_F(DynamicSQLTest, DoublingAssignmentsStopAtTheLengthLimit) {
  Text batch = T("set @s = 'abcdefghij'");
  for (int i = 0; i < 40; ++i) batch += T("; set @s = @s + @s");
  const Text rebuilt = GetDynamicString(batch, T("@s"), batch.size() + 1, {}, false, T("f.sql"));
  EXPECT_LE(rebuilt.size(), 4'000'000u);
  EXPECT_NE(LogText().find("grew past"), std::string::npos);
}

// The text an EXEC runs and, after it, the texts with the other arm of
// each IF ... ELSE taken; decoded and trimmed.
struct ArmCase {
  const char* batch;
  const char* chosen;
  std::vector<std::string> others;
};

TEST_F(DynamicSQLTest, ArmsOfIfElseAreAlternatives) {
  const std::vector<ArmCase> cases = {
      {"set @s = 'a'; if @x = 1 set @s = 'b' else set @s = 'c'; exec (@s)", "c", {"b"}},
      // Inside the ELSE arm the IF arm's assignment is not seen.
      {"set @s = 'a'; if @x = 1 set @s = @s + ' b' else set @s = @s + ' c'; exec (@s)", "a  c", {"a  b"}},
      {"set @s = 'a'; if @x = 1 begin set @s = 'b' end else begin print 1 end exec (@s)", "b", {"a"}},
      // Both choices of a chain: each other arm once.
      {"set @s = 'a'; if @x = 1 set @s = @s + ' b' else set @s = @s + ' c'; "
       "if @y = 1 set @s = @s + ' d' else set @s = @s + ' e'; exec (@s)",
       "a  c  e",
       {"a  c  d", "a  b  e"}},
      // No IF ... ELSE: nothing else to rebuild.
      {"set @s = 'a'; if @x = 1 set @s = @s + ' b'; exec (@s)", "a  b", {}},
      // "+=" appends to the value before it.
      {"set @s = 'a'; set @s += ' b'; exec (@s)", "a  b", {}},
  };
  for (const ArmCase& c : cases) {
    SCOPED_TRACE(c.batch);
    const Text batch = T(c.batch);
    DynamicStringReader reader(batch, T("f.sql"), {});
    const size_t at = batch.rfind(U"exec") + 1;
    EXPECT_EQ(platform::TrimBlanks(DecodeDynamicString(reader.GetDynamicString(T("@s"), at, {}, false), T("f.sql"))),
              T(c.chosen));
    std::vector<std::string> others;
    for (const Text& other : reader.OtherArms(T("@s"), at, {}, false)) {
      others.push_back(platform::ToUtf8(platform::TrimBlanks(DecodeDynamicString(other, T("f.sql")))));
    }
    EXPECT_EQ(others, c.others);
  }
}

TEST_F(DynamicSQLTest, AValueComputedAtRunTimeStaysAsItsVariable) {
  const Text batch = T("set @n = quotename(@t); set @s = 'select * from ' + @n; exec (@s)");
  EXPECT_EQ(GetDynamicString(batch, T("@s"), batch.size(), {}, false, T("f.sql")), T("'select * from ' + @n"));
  // A line break is known: it goes into the text.
  const Text breaks = T("set @crlf = char(13) + char(10); set @s = 'select a' + @crlf + 'from t'; exec (@s)");
  EXPECT_EQ(DecodeDynamicString(GetDynamicString(breaks, T("@s"), breaks.size(), {}, false, T("f.sql")), T("f.sql")),
            T(" select a   from t"));
  // A function between literals is marked as a value of the run.
  EXPECT_EQ(DecodeDynamicString(T("'select * from dbo.' + quotename(@t)"), T("f.sql")),
            T(" select * from dbo.") + Text(1, kCode23) + T("quotename(@t)"));
}

TEST_F(DynamicSQLTest, OtherArmsStayWithinTheirBudget) {
  // Each arm doubles the text; the other arms stop at their own limit and
  // the chosen text is still rebuilt in full.
  Text batch = T("set @s = 'abcdefghij'");
  for (int i = 0; i < 14; ++i) batch += T("; if @x = 1 set @s = @s + @s else set @s = @s + @s + 'x'");
  batch += T("; exec (@s)");
  DynamicStringReader reader(batch, T("f.sql"), {});
  const Text chosen = reader.GetDynamicString(T("@s"), batch.size(), {}, false);
  EXPECT_GT(chosen.size(), 100'000u);
  size_t total = 0;
  for (const Text& other : reader.OtherArms(T("@s"), batch.size(), {}, false)) total += other.size();
  EXPECT_LE(total, DynamicStringReader::kMaxOtherArmCharacters);
}

TEST_F(DynamicSQLTest, DecodeDynamicStringTable) {
  struct Case {
    const char* expression;
    const char* decoded;
  };
  const Case cases[] = {
      {"'it''s'", " it's"},
      {"''", " ''"},
      {"N'select 1' + 'x'", " select 1 x"},
      {"n'a' || 'b'", " a b"},
      {"'a ' + @unresolved + 'b'", " a  @unresolved b"},
      // A value joined inside a word completes that word at run time; so
      // does a column's value.
      {"'a' + @unresolved + 'b'", " a\U0000E017@unresolved b"},
      {"'CREATE TRIGGER TR_' + QUOTENAME(@t) + ' ON T'", " CREATE TRIGGER TR_\U0000E017QUOTENAME(@t)  ON T"},
      {"'CREATE ROLE ' + name", " CREATE ROLE  \U0000E017name"},
      {"'create role ' || :r || ' '", " create role  \U0000E017:r  "},
      {"'a' + case when 1 = 1 then 'b' end + 'c'", " a c"},
      {"\"dq\"", " dq"},
      // Line breaks and tabs written as CHAR(n) are white space.
      {"'select a' + char(13) + nchar(10) + 'from t' + CHAR (9)", " select a   from t "},
      // The parts of a dotted name stay together.
      {"'select * from ' + @db + '.dbo.T'", " select * from  @db.dbo.T"},
      {"'insert ' + @schema + N'.' + @table + '(a)'", " insert  @schema.@table (a)"},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeDynamicString(T(c.expression), T("f.sql")), T(c.decoded)) << c.expression;
  EXPECT_NE(LogText().find("a case statement was found"), std::string::npos);
}

// A line comment of the decoded SQL ends where a line break, or a value the
// reader does not know (which may be one), joins it; a join with a literal
// or a known blank does not end it, nor does any join end a block comment.
// Elsewhere the decoding is as before: CHAR(10) is a blank.
TEST_F(DynamicSQLTest, ALineCommentEndsWhereALineBreakOrAnUnknownValueJoinsIt) {
  struct Case {
    const char* expression;
    const char* decoded;
  };
  const Case cases[] = {
      {"'select a -- k' + char(13) + char(10) + 'from t'", " select a -- k \n  from t"},
      {"N'select a -- k' + NCHAR(10) + N'from t'", " select a -- k \n from t"},
      {"'select a -- k' + CHAR (13) + 'from t'", " select a -- k \n from t"},
      {"'select a -- k' + @crlf + 'from t'", " select a -- k\U0000E017@crlf\n from t"},
      {"'select a -- k' + replicate(' ', 2) + 'from t'", " select a -- k\U0000E017replicate(' ', 2)\n from t"},
      {"'select a -- k' + case when @x = 1 then char(10) else '' end + 'from t'", " select a -- k\n from t"},
      // Code and comments on both sides; the quote of a comment opens no literal.
      {"'select a, -- don''t' + char(10) + 'b -- c' + @nl + 'from t where c = ''--x'''",
       " select a, -- don't \n b -- c\U0000E017@nl\n from t where c = '--x'"},
      // Joins that end no comment.
      {"'select a -- k' + char(9) + 'from t'", " select a -- k  from t"},
      {"'select a -- k' + ' from t'", " select a -- k  from t"},
      {"'select a /* k' + char(10) + @v + ' */ from t'", " select a /* k  @v  */ from t"},
      {"'select ''--'' as a' + @v + ' from t'", " select '--' as a\U0000E017@v  from t"},
      {"'select * from ' + @db + '.dbo.T -- k'", " select * from  @db.dbo.T -- k"},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeDynamicString(T(c.expression), T("f.sql")), T(c.decoded)) << c.expression;
}

TEST_F(DynamicSQLTest, ConcatenateStringsKeepsPositions) {
  EXPECT_EQ(ConcatenateStrings(Ctx(), T(" select 'a' + 'b'")), T(" select 'a     b'"));
  EXPECT_EQ(ConcatenateStrings(Ctx(), T("x = 'a' + 'b' + 'c'")), T("x = 'a     b     c'"));
  EXPECT_EQ(ConcatenateStrings(Ctx(), T("x = 'a' + '' + 'c'")), T("x = 'a' + '' + 'c'"));
  SetEngineDialect(kDialectFirebird);
  EXPECT_EQ(ConcatenateStrings(Ctx(), T("x = 'a' || 'b'")), T("x = 'a      b'"));
}

TEST_F(DynamicSQLTest, IsDynamicExecTable) {
  EXPECT_TRUE(IsDynamicExec(T("exec sp_executesql @s")));
  EXPECT_TRUE(IsDynamicExec(T("exec sys.sp_executesql @s")));
  EXPECT_TRUE(IsDynamicExec(T("exec [dbo].sp_executesql @s")));
  EXPECT_FALSE(IsDynamicExec(T("exec dbo.p @s")));
  SetEngineDialect(kDialectFirebird);
  EXPECT_TRUE(IsDynamicExec(T("execute statement 'x'")));
  EXPECT_FALSE(IsDynamicExec(T("exec sp_executesql @s")));
}

TEST_F(DynamicSQLTest, SubstituteStringFragmentClamps) {
  EXPECT_EQ(SubstituteStringFragment(T("abcdef"), 2, 5, T("XY")), T("abXYef"));
  EXPECT_EQ(SubstituteStringFragment(T("abc"), 10, 10, T("X")), T("abcX"));
  EXPECT_EQ(SubstituteStringFragment(T("abc"), 0, 0, T("X")), T("Xabc"));
}

// A constraint that dynamic SQL names at run time is documented as an
// unnamed one, with a line saying why.
TEST_F(DynamicSQLTest, AConstraintNamedAtRunTimeIsUnnamed) {
  Settings().ParseTables = true;
  SetLogMask(4);
  ProcessBatch(Ctx(), T(" declare @s nvarchar(max); set @s = N'create table dbo.F (id int, constraint [PK_' + "
                        "cast(newid() as char(36)) + '] primary key (id), constraint UQ_F unique (id))'; exec (@s)"));
  const TableDetailPtr table = Run().Model.Current.DocumentedTables->Find(T("dbo.F"));
  ASSERT_TRUE(table);
  std::vector<Text> names;
  for (const ConstraintPtr& constraint : table->Constraints()->Members()) names.push_back(constraint->ConstraintName);
  EXPECT_EQ(names, (std::vector<Text>{T("PRIMARY KEY #1"), T("UQ_F")}));
  EXPECT_NE(LogText().find("is built by dynamic SQL from a value known only at run time; it is not recorded."),
            std::string::npos);
  SetLogMask(0);
}

TEST_F(DynamicSQLTest, DynamicCreateProcedureIsDocumented) {
  Settings().ParseProcs = true;
  ProcessBatch(Ctx(), T(" exec ('create procedure q as select 1')"));
  EXPECT_TRUE(Procedures().Find(T("q")));
}

}  // namespace
}  // namespace fendrake
