#include "platform/RegExpRequired.h"

#include <gtest/gtest.h>

#include "platform/RegExpCalls.h"

using namespace platform;

namespace {

// Only a run of letters every match must hold is taken; anything that
// could let a match do without one of them gives a shorter run or none.
TEST(RegExpRequiredTest, ReadsOnlyLettersEveryMatchHolds) {
  struct Case {
    const char32_t* pattern;
    const char32_t* literal;
  };
  const Case cases[] = {
      {U"\\b(exec(ute)?\\s+)?((['\"\\[]?sys['\"\\]]?\\s*.\\s*)|(['\"\\[]?dbo['\"\\]]?\\s*.\\s*))?['\"\\[]?sp_rename['\"\\]]?",
       U"sp_rename"},
      {U"[\\.\\s\\(=](['\\[]\\s*)?\\w+(\\s*['\\]])?\\s*\\.", U""},  // no letters at this level
      {U"\\b(select|set)\\s+@sql\\s*\\+?=\\s*", U"@sql"},
      {U"abc|abcd", U""},           // an alternative at this level
      {U"(?i)select", U""},         // inline options
      {U"(?=x)select", U""},        // look-arounds
      {U"\\Qselect\\E", U""},       // quoting
      {U"selec?t", U"sele"},        // an optional letter ends the run before it
      {U"selec*table", U"table"},
      {U"sel{2}ect", U"ect"},       // a counted one too
      {U"abcd+efg", U"abcd"},       // a repeated one ends the run after it
      {U"ab\\1cd", U""},            // back references are not followed
      {U"ab\\tcde", U"cde"},        // single-character escapes end a run
      {U"x[abc]yyy", U"yyy"},
      {U"[]abc]def", U"def"},       // a leading "]" belongs to the class
      {U"(a|b)+cdef(g)?", U"cdef"},
      {U"ab", U""},                 // too short to be worth a scan
      {U"(abc", U""},               // unclosed
      {U"abc)", U""},
      {U"a{2,", U""},
  };
  for (const Case& c : cases) EXPECT_EQ(RequiredLiteral(c.pattern), Text(c.literal)) << ToUtf8(c.pattern);
}

// The search that skips texts without the literal finds exactly what the
// whole search finds (the pattern inside a group has no literal to skip by).
TEST(RegExpRequiredTest, SearchesWithTheLiteralFindWhatTheWholeSearchFinds) {
  struct Case {
    const char32_t* pattern;
    const char32_t* subject;
  };
  const Case cases[] = {
      {U"\\b(exec(ute)?\\s+)?((['\"\\[]?sys['\"\\]]?\\s*.\\s*)|(['\"\\[]?dbo['\"\\]]?\\s*.\\s*))?['\"\\[]?sp_rename['\"\\]]?",
       U"exec sp_rename 'a', 'b'; EXEC [dbo].[SP_RENAME] x; sp_renam; execute sys.sp_rename"},
      {U"\\b(exec(ute)?\\s+)?['\"\\[]?sp_rename['\"\\]]?", U"select 1"},
      {U"[\\.\\s\\(=]dbo\\.\\w+\\s*\\(", U" dbo.f(1), x=DBO.g (2), (dbo.h"},
      {U"[\\.\\s\\(=]dbo\\.\\w+\\s*\\(", U"no call here"},
      {U"=\\s*@sql\\s*\\+", U"set @x = @SQL + 1; @sql+ ; =@sql+"},
      {U"x[abc]yyy", U"xayyy xdyyy XBYYY"},
      {U"abcd+efg", U"abcddddefg abcefg ABCDEFG"},
      {U"selec*table", U"seletable selecccTable select"},
      {U"'@@\\w+'", U"'@@version' '@@x"},
      {U"#tmp\\b", U"#TMP #tmpx #tmp"},
      {U"@v_1\\b", U"`v_1 @V_1 @v\u007F1 @v_\u0011 @v_1"},  // characters the scan folds together
  };
  for (const Case& c : cases) {
    for (const bool ignoreCase : {true, false}) {
      const Text whole = Text(U"(?:") + c.pattern + U")";
      ASSERT_EQ(RequiredLiteral(whole), Text());
      const RegExpMatches expected = ExecuteRegExp(whole, c.subject, true, ignoreCase);
      const RegExpMatches found = ExecuteRegExp(c.pattern, c.subject, true, ignoreCase);
      ASSERT_EQ(found.size(), expected.size()) << ToUtf8(c.pattern) << " / " << ToUtf8(c.subject) << " / " << ignoreCase;
      for (size_t k = 0; k < found.size(); ++k) {
        EXPECT_EQ(found[k].FirstIndex, expected[k].FirstIndex) << ToUtf8(c.pattern) << " / " << ignoreCase;
        EXPECT_EQ(found[k].Value, expected[k].Value) << ToUtf8(c.pattern) << " / " << ignoreCase;
      }
      EXPECT_EQ(TestRegExp(c.pattern, c.subject, ignoreCase), !expected.empty()) << ToUtf8(c.pattern);
    }
  }
}

}  // namespace
