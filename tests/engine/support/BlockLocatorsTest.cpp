#include "engine/support/BlockLocators.h"

#include <gtest/gtest.h>

#include "EngineLogCapture.h"
#include "engine/support/EngineDialect.h"

using namespace fendrake;
using platform::Text;

class BlockLocatorsTest : public fendrake::testing::EngineLogCapture {};

TEST_F(BlockLocatorsTest, FindStartOfNextCommandSkipsLiteralsParenthesesAndColumns) {
  struct Case {
    Text text;
    bool found;
    size_t offset;
  } cases[] = {
      {U"a int, b int default (select 1) select 2", true, 32},
      {U"alter column x", false, 0},
      {U"x = 1 tarif = 2", false, 99},
      {U"x = 1 if x = 2", true, 6},
      {U"x = 1 ELSEIF y", true, 6},
      {U"x = 1 ENDIF", true, 6},
      {U"'select' x", false, 1},
      {U"x 'a' select", true, 6},
      {U"add c int alter table t", true, 10},
  };
  for (const auto& c : cases) {
    size_t offset = 99;
    EXPECT_EQ(FindStartOfNextCommand(c.text, offset), c.found) << platform::ToUtf8(c.text);
    EXPECT_EQ(offset, c.offset) << platform::ToUtf8(c.text);
  }
}

TEST_F(BlockLocatorsTest, LocateConditionalBlockPairsBeginAndEnd) {
  struct Case {
    Text text;
    bool found;
    size_t start, end;
  } cases[] = {
      {U"begin a end begin b end", true, 0, 23},
      {U"begin a end begin b end begin c end", true, 0, 11},
      {U"x begin a if x begin b end else begin c end end y", true, 2, 47},
      {U"begin a begin b end", true, 0, 19},
      {U"begin transaction x commit", false, 99, 99},
      {U"case when a then 1 end", false, 99, 99},
      {U"begin x", false, 99, 99},
      {U"end x begin y", false, 0, 0},
      {U"nothing here", false, 99, 99},
  };
  for (const auto& c : cases) {
    ClearLog();
    size_t start = 99, end = 99;
    EXPECT_EQ(LocateConditionalBlock(c.text, start, end, U"o"), c.found) << platform::ToUtf8(c.text);
    EXPECT_EQ(start, c.start) << platform::ToUtf8(c.text);
    EXPECT_EQ(end, c.end) << platform::ToUtf8(c.text);
    EXPECT_TRUE(LogLines().empty()) << platform::ToUtf8(c.text);
  }
}

TEST_F(BlockLocatorsTest, MoreClosingsThanOpeningsAreLogged) {
  ClearLog();
  size_t start = 0, end = 0;
  EXPECT_TRUE(LocateConditionalBlock(U"begin a end end", start, end, U"o"));
  EXPECT_EQ(end, 11u);
  ASSERT_EQ(LogLines().size(), 1u);
  EXPECT_EQ(LogLines()[0],
            U"Unbalanced conditional blocks.  Start [1] End [2].  An attempt to locate a fully formed block will occur, "
            U"but parsing errors may result.");
}

TEST_F(BlockLocatorsTest, SqlAnywhereClosesWithEndif) {
  SetEngineDialect(kDialectSqlAnywhere);
  size_t start = 0, end = 0;
  EXPECT_TRUE(LocateConditionalBlock(U"begin a endif", start, end, U"o"));
  EXPECT_EQ(end, 13u);
  SetEngineDialect(kDialectSqlServer2000);
}
