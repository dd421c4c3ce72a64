/*
 * Checks three small text helpers, each a plain function from text to text: one empties string
 * literals, one joins the parts of a path, one makes the key of an object name.
 */
#include <gtest/gtest.h>

#include "engine/analysis/text/TextRoutines.h"
#include "engine/support/Nibbler.h"

namespace fendrake {
namespace {

using platform::T;

TEST(EmptyStringLiteralsTest, EmptiesEveryLiteralAndKeepsTheRest) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"select a from t", "select a from t"},
      {"select 'create procedure x' from t", "select '' from t"},
      {"where a = 'x' and b = 'yy'", "where a = '' and b = ''"},
      {"select 'it''s'", "select ''''"},  // a doubled quote gives two empty literals
      {"select 'open", "select 'open"},   // unclosed: the rest stays
      {"a 'b' c 'd", "a '' c 'd"},
      {"''", "''"},
      {"", ""},
  };
  // The quotes themselves always stay; only what lies between a closed pair is removed.
  for (const Case& c : cases) EXPECT_EQ(EmptyStringLiterals(T(c.in)), T(c.out)) << c.in;
}

TEST(JoinAppliesToPathTest, TrimsPartsAndDropsEmptyOnes) {
  EXPECT_EQ(JoinAppliesToPath(T("Sales ^^ Orders")), T("Sales__Orders"));
  // The parts between the ^^ marks are "A", an empty one, "B" and another empty one, so a single
  // "__" remains.
  EXPECT_EQ(JoinAppliesToPath(T(" A ^^ ^^ B ^^")), T("A__B"));
  EXPECT_EQ(JoinAppliesToPath(T("Reports")), T("Reports"));
  EXPECT_EQ(JoinAppliesToPath(T("")), T(""));
}

TEST(NormaliseObjectNameTest, KeyOfANameWithAndWithoutCaseSensitivity) {
  EXPECT_EQ(NormaliseObjectName(T(" [dbo].[My Proc] "), false), T("dbo.My Proc"));
  EXPECT_EQ(NormaliseObjectName(T("'x'"), false), T("x"));
  // With case sensitivity the key is the hex form of the name, encoded after the brackets are
  // gone.
  EXPECT_EQ(NormaliseObjectName(T("[ab]"), true), Nibbler::HexEncode(T("ab")));
}

}  // namespace
}  // namespace fendrake
