#include "engine/support/PatternSearch.h"

#include <gtest/gtest.h>

using namespace fendrake;
using platform::Text;

TEST(PatternSearchTest, ObjectExpressionMatchesAnyQuoting) {
  EXPECT_EQ(GetObjectExpressionQuery(U"dbo.t"), U"[\\[\"']?dbo[\\]\"']?\\.[\\[\"']?t[\\]\"']?");
  EXPECT_EQ(GetObjectExpressionQuery(U"a+b"), U"[\\[\"']?a\\+b[\\]\"']?");
  const RegExp re(U"\\b" + GetObjectExpressionQuery(U"dbo.t") + U"\\b", false, true);
  for (const Text written : {U"x [dbo].[t] y", U"x \"dbo\".\"t\" y", U"x DBO.T y"}) {
    EXPECT_TRUE(re.Test(written)) << platform::ToUtf8(written);
  }
}

TEST(PatternSearchTest, LiteralSearchEscapesEveryMetacharacter) {
  const RegExpMatches terms = GetPatternMatches(U"SET TERM | ;", U"set term | ; x SET TERM ^ ; SET TERM  ;");
  ASSERT_EQ(terms.size(), 1u);
  EXPECT_EQ(terms[0].FirstIndex, 0u);
  for (const Text literal : {U"a{2}", U"\\d", U"a|b", U"(x)*", U"[y]", U"$^.?+"}) {
    const Text text = U"aa 5 a b x y " + literal;
    const RegExpMatches found = GetPatternMatches(literal, text);
    ASSERT_EQ(found.size(), 1u) << platform::ToUtf8(literal);
    EXPECT_EQ(found[0].Value, literal);
  }
}

TEST(PatternSearchTest, RawSearchIsGlobalAndIgnoresCaseAndReusesTheObject) {
  RegExp re;
  re.Global = false;
  const RegExpMatches found = GetRawPatternMatches(U"\\bgo\\b", U"go GO gone", &re);
  EXPECT_EQ(found.size(), 2u);
  EXPECT_TRUE(re.Global);
  EXPECT_TRUE(re.IgnoreCase);
  EXPECT_EQ(re.Pattern, U"\\bgo\\b");
}

TEST(PatternSearchTest, IsDropValidComparesTheFirstOccurrence) {
  const Text text = U"create table [dbo].[t] (a int)";
  EXPECT_TRUE(IsDropValid(U"\\s+", U"dbo.t", text, nullptr, 20));
  EXPECT_FALSE(IsDropValid(U"\\s+", U"dbo.t", text, nullptr, 5));
  EXPECT_TRUE(IsDropValid(U"\\s+", U"dbo.u", text, nullptr, 0));
}

TEST(PatternSearchTest, ExtractItemReadsTheValueAfterTheMatch) {
  struct Case {
    Text text;
    Text expected;
  } cases[] = {
      {U"<x name=\"abc\" y>", U"abc"},
      {U"<x name='a b' y>", U"a b"},
      {U"<x name=abc>", U"abc"},
      {U"<x name=abc y>", U"abc"},
      {U"<x name=\"\" y=\"z\">", U""},
      {U"<x name='' y='z'>", U""},
      {U"<x other=1>", U""},
      {U"<x name=", U""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ExtractItemFromObject(nullptr, U"name=", c.text), c.expected) << platform::ToUtf8(c.text);
  }
}

TEST(PatternSearchTest, GetNameCutsAtTheDelimiter) {
  EXPECT_EQ(GetName(U" ", U"abc def", 1), U"abc");
  EXPECT_EQ(GetName(U" ", U" abc", 1), U"abc");
  EXPECT_EQ(GetName(U">", U"ab>c", 2), U"b");
  EXPECT_EQ(GetName(U">", U"ab", 5), U"");
}

TEST(PatternSearchTest, CursorWalksMatchesWithContext) {
  PatternCursor cursor(U"\\bend\\b", U"legend end x END");
  auto first = cursor.Next();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->first, 7u);
  auto second = cursor.Next();
  ASSERT_TRUE(second);
  EXPECT_EQ(second->first, 13u);
  EXPECT_FALSE(cursor.Next());
  EXPECT_FALSE(cursor.Next());
}
