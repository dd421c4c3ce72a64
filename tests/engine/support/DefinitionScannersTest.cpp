#include <gtest/gtest.h>

#include "engine/support/BracketLocations.h"
#include "engine/support/DefinitionTests.h"
#include "engine/support/EngineDialect.h"
#include "engine/support/ParameterItems.h"

using namespace fendrake;
using platform::Text;

TEST(DefinitionScannersTest, GetParameterTakesOneListItem) {
  struct Case {
    Text list;
    Text expected;
  } cases[] = {
      {U"@a int = 5, @b int", U"@a int = 5"},
      {U"@a int) as begin", U"@a int"},
      {U"@a varchar(10), @b", U"@a varchar(10)"},
      {U"@a decimal(10, 2) = 1.5, @b", U"@a decimal(10, 2) = 1.5"},
      {U"@a int = (1), @b", U"@a int = (1)"},
      {U"@a int; select 1", U"@a int;"},
      {U"@a int ; select 1", U"@a int"},
      {U"@a int select 1", U"@a int "},
      {U"@a int output", U"@a int output"},
      {U"a int not null)", U"a int not null"},
      {U"", U""},
  };
  for (const auto& c : cases) EXPECT_EQ(GetParameter(c.list, U"o"), c.expected) << platform::ToUtf8(c.list);
}

TEST(DefinitionScannersTest, BracketLocationsMatchNesting) {
  struct Case {
    Text text;
    char32_t open, close;
    size_t openPos, closePos;
  } cases[] = {
      {U"a(b(c)d)e", U'(', U')', 2, 8},
      {U"a)b(c)", U'(', U')', 0, 2},
      {U"abc", U'(', U')', 0, 0},
      {U"(a", U'(', U')', 1, 0},
      {U"[a[b]]", U'[', U']', 1, 6},
  };
  for (const auto& c : cases) {
    size_t open = 99, close = 99;
    GetBracketLocations(c.text, open, close, c.open, c.close);
    EXPECT_EQ(open, c.openPos) << platform::ToUtf8(c.text);
    EXPECT_EQ(close, c.closePos) << platform::ToUtf8(c.text);
  }
  size_t open = 0, close = 0;
  GetParenLocations(U"x(y)", open, close);
  EXPECT_EQ(open, 2u);
  EXPECT_EQ(close, 4u);
  GetBraceLocations(U"x[y]", open, close);
  EXPECT_EQ(open, 2u);
  EXPECT_EQ(close, 4u);
}

TEST(DefinitionScannersTest, GetEndLocationFindsTheEndOfTheTypePart) {
  struct Case {
    Text text;
    size_t end;
    size_t asPos;
  } cases[] = {
      {U"varchar(10) default 'x'", 11, 0},
      {U"int, b int", 4, 0},
      {U"decimal(10, 2), b int", 14, 0},
      {U"decimal(10, 2)", 14, 0},
      {U"int as x", 4, 4},
      {U"int", 4, 0},
      {U"[my type], b", 9, 0},
      {U"int AS (a + b)", 4, 4},
  };
  for (const auto& c : cases) {
    size_t asPos = 99;
    EXPECT_EQ(GetEndLocation(c.text, asPos), c.end) << platform::ToUtf8(c.text);
    EXPECT_EQ(asPos, c.asPos) << platform::ToUtf8(c.text);
  }
}

TEST(DefinitionScannersTest, IsEncryptedReadsTheWithOptions) {
  EXPECT_TRUE(IsEncrypted(U"with recompile, encryption as", U"o"));
  EXPECT_TRUE(IsEncrypted(U"WITH ENCRYPTION AS", U"o"));
  EXPECT_TRUE(IsEncrypted(U"with recompile ,encryption", U"o"));
  EXPECT_FALSE(IsEncrypted(U"with recompile encryption", U"o"));
  EXPECT_FALSE(IsEncrypted(U"as select encryption", U"o"));
  EXPECT_FALSE(IsEncrypted(U"", U"o"));
  EXPECT_FALSE(IsEncrypted(U"set hidden", U"o"));
  SetEngineDialect(kDialectSqlAnywhere);
  EXPECT_TRUE(IsEncrypted(U"set hidden", U"o"));
  EXPECT_FALSE(IsEncrypted(U"set other", U"o"));
  SetEngineDialect(kDialectSqlServer2000);
}

TEST(DefinitionScannersTest, IsConstraintRecognisesConstraintClauses) {
  for (const Text yes : {U"constraint pk primary key", U"primary key (a)", U"  foreign key (a)", U"unique (a)",
                          U"check (a > 0)", U"DEFAULT 0", U"primary key"}) {
    EXPECT_TRUE(IsConstraint(yes)) << platform::ToUtf8(yes);
  }
  for (const Text no : {U"col int", U"checksum int", U"a int primary key", U"uniqueid int"}) {
    EXPECT_FALSE(IsConstraint(no)) << platform::ToUtf8(no);
  }
}
