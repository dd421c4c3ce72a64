#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/analysis/objects/ParameterListParser.h"
#include "engine/support/EngineDialect.h"
#include "tests/engine/support/EngineLogCapture.h"

namespace fendrake {
namespace {

using platform::T;

struct Expected {
  const char* name;
  const char* type;
  const char* value;
  bool output;
};

struct Case {
  int32_t dialect;
  const char* text;
  std::vector<Expected> entries;
  bool encrypted = false;
  ParameterListOptions options = {};
};

class ParseDetailsTest : public testing::EngineLogCapture {
 protected:
  void TearDown() override {
    SetEngineDialect(kDialectSqlServer2000);
    EngineLogCapture::TearDown();
  }
  ParameterDetails& Parse(int32_t dialect, const char* text, bool& encrypted, ParameterListOptions options = {}) {
    SetEngineDialect(dialect);
    list_ = std::make_unique<ParameterDetails>();
    ParseDetails(*list_, T("dbo.p"), T(text), encrypted, options, T("f.sql"));
    return *list_;
  }
  std::unique_ptr<ParameterDetails> list_;
};

TEST_F(ParseDetailsTest, ListsOfTheFourDialects) {
  const Case cases[] = {
      {1, "@a int = 5, @b varchar(10) = 'x' OUTPUT AS",
       {{"a", "int", "5", false}, {"b", "varchar(10)", "'x'", true}}},
      {4, "@a int, @b int WITH ENCRYPTION AS", {{"a", "int", "", false}, {"b", "int", "", false}}, true},
      {1, "@a int FOR REPLICATION AS", {{"a", "int", "", false}}},
      {1, "(@a int)", {{"a", "int", "", false}}},
      {1, "@a char(1) = ''", {{"a", "char(1)", "''", false}}},
      {4, "@p int = CAST(@d AS nvarchar(10)) AS SELECT 1", {{"p", "int", "CAST(@d AS nvarchar(10))", false}}},
      {1, "@a varchar(10) = (5), @b numeric(9,2) = dbo.f(1)",
       {{"a", "varchar(10)", "(5)", false}, {"b", "numeric(9,2)", "dbo.f(1)", false}}},
      {1, "@r int OUT", {{"r", "int", "", true}}},
      {1, "@x int, @x int, @x int", {{"x", "int", "", false}, {"x #1", "int", "", false}, {"x #2", "int", "", false}}},
      {1, "WITH RECOMPILE AS", {}},
      {1, "WITH ENCRYPTION AS select 1", {}, true},
      {2, "(B VARCHAR(10) CHARACTER SET WIN1252 DEFAULT 'x', A INTEGER)",
       {{"B", "VARCHAR(10)", "'x'", false}, {"A", "INTEGER", "", false}}},
      {2, "(A INTEGER = 3, B INTEGER)", {{"A", "INTEGER", "3", false}, {"B", "INTEGER", "", false}}},
      {3, "(IN a INT, OUT b INT, INOUT c INT DEFAULT 0)",
       {{"a", "INT", "", false}, {"b", "INT", "", true}, {"c", "INT", "0", true}}},
      {2, "(INTEGER, CSTRING(10))",
       {{"Parameter #1", "INTEGER", "", false}, {"Parameter #2", "CSTRING(10)", "", false}},
       false,
       {.Unnamed = true, .Column = false}},
  };
  for (const Case& c : cases) {
    bool encrypted = false;
    const ParameterDetails& list = Parse(c.dialect, c.text, encrypted, c.options);
    SCOPED_TRACE(c.text);
    EXPECT_EQ(encrypted, c.encrypted);
    const auto members = list.Members();
    ASSERT_EQ(members.size(), c.entries.size());
    for (size_t i = 0; i < members.size(); ++i) {
      EXPECT_EQ(members[i]->Name, T(c.entries[i].name));
      EXPECT_EQ(members[i]->DataType, T(c.entries[i].type));
      EXPECT_EQ(members[i]->Default, T(c.entries[i].value));
      EXPECT_EQ(members[i]->Output, c.entries[i].output);
      EXPECT_EQ(members[i]->Required, *c.entries[i].value == '\0');
    }
  }
}

TEST_F(ParseDetailsTest, FirebirdCharacterSetOnTheLastItemTakesNoDefault) {
  bool encrypted = false;
  const auto members = Parse(2, "(A INTEGER, B VARCHAR(10) CHARACTER SET WIN1252 DEFAULT 'x')", encrypted).Members();
  ASSERT_EQ(members.size(), 2u);
  EXPECT_EQ(members[1]->Name, T("B"));
  EXPECT_TRUE(members[1]->Default.empty());
}

TEST_F(ParseDetailsTest, ColumnFlagMarksEveryEntry) {
  bool encrypted = false;
  const auto members = Parse(2, "(X INTEGER, Y VARCHAR(5))", encrypted, {.Unnamed = false, .Column = true}).Members();
  ASSERT_EQ(members.size(), 2u);
  EXPECT_TRUE(members[0]->IsColumn);
  EXPECT_TRUE(members[1]->IsColumn);
}

TEST_F(ParseDetailsTest, MissingClosingParenthesisStillGivesTheEntries) {
  bool encrypted = false;
  EXPECT_EQ(Parse(1, "(@a int, @b int", encrypted).Count(), 2);
  EXPECT_NE(LogText().find("Parsing parameter details found a standard parameter block for object [dbo.p], but missing "
                           "the closing brace in file [f.sql]."),
            std::string::npos);
}

TEST_F(ParseDetailsTest, NameWithoutAtEndsTheWalkWithALine) {
  bool encrypted = false;
  EXPECT_EQ(Parse(1, "x int", encrypted).Count(), 0);
  EXPECT_NE(LogText().find("The parameter [x] does not follow the rules for parameter naming"), std::string::npos);
  ClearLog();
  EXPECT_EQ(Parse(1, "WITH RECOMPILE AS", encrypted).Count(), 0);
  EXPECT_EQ(LogText().find("does not follow the rules"), std::string::npos);
}

TEST_F(ParseDetailsTest, UnclosedBracketsAndParenthesesEnd) {
  for (const char* text : {"(", "[", "(@a [int", "@a [varchar(", "@a int = (1", "((((", "@a int = '", ","}) {
    for (int32_t dialect : {1, 2, 3, 4}) {
      bool encrypted = false;
      Parse(dialect, text, encrypted);
    }
  }
}

}  // namespace
}  // namespace fendrake
