#include "engine/support/PositionTests.h"

#include <gtest/gtest.h>

#include "EngineLogCapture.h"
#include "engine/support/EngineDialect.h"

using namespace fendrake;
using platform::Text;

class PositionTestsTest : public fendrake::testing::EngineLogCapture {};

TEST_F(PositionTestsTest, IsInStringCountsQuoteParity) {
  EXPECT_TRUE(IsInString(U"x = 'it''s"));
  EXPECT_FALSE(IsInString(U"x = 'a'"));
  EXPECT_TRUE(IsInString(U"a \"b"));
  EXPECT_FALSE(IsInString(U"a \"b\" 'c'"));
  EXPECT_FALSE(IsInString(U""));
}

TEST_F(PositionTestsTest, IsInParenBlockComparesCounts) {
  EXPECT_TRUE(IsInParenBlock(U"f(a, (b)"));
  EXPECT_FALSE(IsInParenBlock(U"f(a)"));
  EXPECT_FALSE(IsInParenBlock(U"a"));
  EXPECT_FALSE(IsInParenBlock(U")("));
}

TEST_F(PositionTestsTest, IsInSingleLineCommentLooksAtTheLastLine) {
  EXPECT_TRUE(IsInSingleLineComment(U"a\nb -- c"));
  // A comment on an earlier line ended with its line; dashes in a literal
  // are no marker.
  EXPECT_FALSE(IsInSingleLineComment(U"a\n-- b\nc"));
  EXPECT_FALSE(IsInSingleLineComment(U"a\nb = '--' + c"));
  EXPECT_TRUE(IsInSingleLineComment(U"a\nb = '--' -- c"));
  EXPECT_FALSE(IsInSingleLineComment(U"a -- b\nc"));
  EXPECT_TRUE(IsInSingleLineComment(U"a -- b"));
  EXPECT_FALSE(IsInSingleLineComment(U"a\nb - c"));
  EXPECT_FALSE(IsInSingleLineComment(U"a\nb // c"));
  SetEngineDialect(kDialectSqlAnywhere);
  EXPECT_TRUE(IsInSingleLineComment(U"a\nb // c"));
  EXPECT_TRUE(IsInSingleLineComment(U"a\nb -- c"));
  SetEngineDialect(kDialectSqlServer2000);
}

// A place is in a line comment only when a marker outside literals, names
// and block comments stands before it on its own line.
TEST_F(PositionTestsTest, IsInSingleLineCommentLooksAtThePlacesOwnLine) {
  struct Case {
    Text text;
    bool inComment;
  } cases[] = {
      {U"a -- b", true},
      {U"a -- b\nc", false},
      {U"BEGIN\n-- note\n/* select a from t */ select b from u", false},
      {U"BEGIN\n-- note\n", false},
      {U"x\n-- a\ny -- b", true},
      {U"x = '--' + y", false},
      {U"x = [a--b] + y", false},
      {U"/* -- */ x", false},
      {U"/* a\n -- b */ c\nd -- e", true},
      {U"-- a /* b", true},
  };
  for (const Case& c : cases) EXPECT_EQ(IsInSingleLineComment(c.text), c.inComment) << platform::ToUtf8(c.text);
}

// After a line comment below the first line, block comments still count.
TEST_F(PositionTestsTest, IsValidSQLSeesBlockCommentsAfterALineComment) {
  const Text text = U"BEGIN\n-- note\n/* select a from t */ select b from u";
  const size_t open = text.find(U"/*") + 1;
  EXPECT_TRUE(IsValidSQL(text, open, 1, true, true));
  EXPECT_FALSE(IsValidSQL(text, open + 3, 1, true, true));
  EXPECT_TRUE(IsValidSQL(text, text.find(U"select b") + 1, 1, true, true));
  EXPECT_FALSE(IsValidSQL(text, text.find(U"note") + 1, 1, true, true));
  // Only the place inside the block comment is reported.
  ASSERT_EQ(LogLines().size(), 1u);
  EXPECT_EQ(LogLines()[0].rfind(U"We are contained within a multiline comment block.", 0), 0u);
}

TEST_F(PositionTestsTest, IsValidSQLDecidesByTheCommentsAroundThePlace) {
  struct Case {
    Text text;
    size_t position;
    int offset;
    bool checkLine;
    bool valid;
  } cases[] = {
      {U"select 1", 3, 1, true, true},
      {U"x -- y", 6, 1, true, false},
      {U"x -- y\nz", 8, 1, true, true},
      {U"a /* b */ c", 6, 1, false, false},
      {U"a /* b */ c", 11, 1, false, true},
      {U"a /* b */ c /* d */ e", 11, 1, false, true},
      {U"a /* b */ c /* d */ e", 17, 1, false, false},
      {U"'/*' x", 6, 1, false, true},
      {U"x -- /* y\nz", 11, 1, false, true},
      {U"/* x -- y\n z */ w", 13, 1, true, false},
      {U"/* x -- y\n z */ w", 17, 1, true, true},
      // A line comment before a block comment ends with its line.
      {U"a -- b\nc /* d */ e", 14, 1, false, false},
      {U"a -- b\nc /* d */ e", 18, 1, false, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsValidSQL(c.text, c.position, c.offset, c.checkLine, false), c.valid)
        << platform::ToUtf8(c.text) << " @" << c.position;
  }
}

TEST_F(PositionTestsTest, IsValidSQLLogsWhatItCannotDecide) {
  struct Case {
    Text text;
    size_t position;
    bool report;
    Text line;
  } cases[] = {
      {U"a", 0, false, U"IsValidSQL called with invalid position"},
      {U"a /* b", 7, false,
       U"IsValidSQL has found an opening element, but no closing element.  The batch will be treated as a fragment.  "
       U"Parsing errors may result."},
      {U"a b */ c", 2, false,
       U"IsValidSQL found batch with a close but no opens.  Unable to determine if the batch string is a fragment or "
       U"not.  The batch will be treated as a fragment.  Parsing errors may result."},
      {U"a /* b */ c", 6, true,
       U"We are contained within a multiline comment block.  The string will be considered a fragment not valid SQL."},
      {U"a */ b /* c", 6, false,
       U"IsValidSQL found indeterminate batch.  The batch will be treated as a fragment.  Parsing errors may result. "
       U"Check mask: [False, True, True, False]"},
  };
  for (const auto& c : cases) {
    ClearLog();
    EXPECT_FALSE(IsValidSQL(c.text, c.position, 1, false, c.report)) << platform::ToUtf8(c.text);
    ASSERT_EQ(LogLines().size(), 1u) << platform::ToUtf8(c.text);
    EXPECT_EQ(LogLines()[0], c.line);
  }
}
