#include "engine/support/Expressions.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "EngineLogCapture.h"
#include "engine/support/Keywords.h"
#include "engine/support/QuotedValues.h"
#include "engine/support/SafeText.h"

using namespace fendrake;
using platform::Text;

class ExpressionsTest : public fendrake::testing::EngineLogCapture {};

TEST_F(ExpressionsTest, GetExpressionReturnsTheLeadingExpression) {
  struct Case {
    Text text;
    Text expected;
  } cases[] = {
      {U"", U""},
      {U"'it''s' + x", U"'it''s' + x"},
      {U"N'abc' , d", U"N'abc'"},
      {U"[a b].[c]", U"[a b].[c]"},
      {U"[a b] . [c] x", U"[a b] . [c]"},
      {U"\"q\".x = 1", U"\"q\".x"},
      {U"CASE WHEN a = 1 THEN 'x' END AS y", U"CASE WHEN a = 1 THEN 'x' END"},
      {U"case when a then case when b then 1 end end, z", U"case when a then case when b then 1 end end"},
      {U"a *= b", U"a"},
      // An operator directly followed by "=" assigns: the expression ends
      // before it.
      {U"@d += 1", U"@d"},
      {U"@d-=1", U"@d"},
      {U"@d %= 2", U"@d"},
      {U"@d &= 4", U"@d"},
      {U"@d /= 2", U"@d"},
      {U"[c] *= -1", U"[c]"},
      {U"@d + 1 += 2", U"@d + 1"},
      {U"x = 1", U"x"},
      {U"a*b c", U"a*b"},
      {U"a * b c", U"a * b"},
      {U"x (1, 2) y", U"x (1, 2)"},
      {U"x(1, 2) y", U"x(1, 2)"},
      {U"(a + b) * c d", U"(a + b) * c"},
      {U"select a", U"select"},
      {U"dbo . t x", U"dbo . t"},
      {U"a\r\nb c", U"a\r\nb"},
      {U"a || b c", U"a || b"},
      {U"a||b c", U"a||b"},
      {U"-1 + b, c", U"-1 + b"},
      {U"* , b", U"*"},
      {U"::f(x) y", U"::f(x)"},
      {U"@a + @b, @c", U"@a + @b"},
      {U"dbo.f(a, (b)) + 1 from t", U"dbo.f(a, (b)) + 1"},
      // An operator after the END of a CASE goes on with the expression.
      {U"CASE a WHEN 1 THEN 'x' ELSE 'y' END + ' ' + r AS c1", U"CASE a WHEN 1 THEN 'x' ELSE 'y' END + ' ' + r"},
      // A chain of CASE blocks is one expression, whatever operator joins them.
      {U"'s' + CASE WHEN a = 0 THEN 'y' END + ';' + CASE WHEN b = 1 THEN 'z' ELSE 'w' END + ';' AS m",
       U"'s' + CASE WHEN a = 0 THEN 'y' END + ';' + CASE WHEN b = 1 THEN 'z' ELSE 'w' END + ';'"},
      {U"CASE WHEN a THEN 1 END * CASE WHEN b THEN 2 END - 3 AS n", U"CASE WHEN a THEN 1 END * CASE WHEN b THEN 2 END - 3"},
      {U"CASE WHEN a THEN 1 END * , b", U"CASE WHEN a THEN 1 END * "},
      {U"CASE WHEN a THEN 1 END (b) + c d", U"CASE WHEN a THEN 1 END (b)"},
      {U"CASE WHEN a THEN 1 END % 2 FROM t", U"CASE WHEN a THEN 1 END % 2"},
      {U"CASE WHEN a THEN 1 END  + CASE WHEN b THEN 2 END\r\n+ 1, c", U"CASE WHEN a THEN 1 END  + CASE WHEN b THEN 2 END"},
      // A window function's OVER clause and an ordered aggregate's WITHIN
      // GROUP belong to the call, line breaks included.
      {U"RANK() OVER (ORDER BY a) AS rk", U"RANK() OVER (ORDER BY a)"},
      {U"row_number() over(partition by a order by (b)) - 1 n", U"row_number() over(partition by a order by (b)) - 1"},
      {U"sum(x)\r\n  OVER (ORDER BY a), b", U"sum(x)\r\n  OVER (ORDER BY a)"},
      {U"string_agg(n, ',') within group (order by n) as l", U"string_agg(n, ',') within group (order by n)"},
      {U"f(x) over y", U"f(x)"},
      {U"f(x) overall", U"f(x)"},
      {U"f(x) within y", U"f(x)"},
      // A method called on a parenthesised group goes with it.
      {U"(SELECT TOP 1 x FROM dbo.T).value('.', 'int') AS v", U"(SELECT TOP 1 x FROM dbo.T).value('.', 'int')"},
      {U"(x) y", U"(x)"},
      // A parenthesis inside a literal or a quoted or bracketed name is text.
      {U"CHARINDEX('(', a) AS [x], b) AS y", U"CHARINDEX('(', a)"},
      {U"f(')''(', [a)], \"b(\") + 1 z", U"f(')''(', [a)], \"b(\") + 1"},
  };
  for (const auto& c : cases) {
    size_t end = 0;
    const Text got = GetExpression(c.text, U"o", end);
    EXPECT_EQ(got, c.expected) << platform::ToUtf8(c.text);
    EXPECT_EQ(end, got.size() + 1) << platform::ToUtf8(c.text);
    EXPECT_EQ(GetExpressionLength(c.text, U"o"), c.expected.size()) << platform::ToUtf8(c.text);
  }
}

// Index-maintenance procedures build a message from dozens of CASE blocks
// joined by "+": the whole chain is the assignment's expression. Each block
// once read everything after it twice, so a chain this long never finished.
TEST_F(ExpressionsTest, LongChainOfCaseBlocksIsOneExpression) {
  Text chain = U"'start' + CHAR(10)";
  for (int i = 0; i < 60; ++i) {
    const Text n = platform::ToText(i);
    chain += U" + 'x" + n + U" ' + CASE WHEN @a = " + n + U" THEN 'y' ELSE 'z' END + ';'";
  }
  EXPECT_EQ(GetExpressionLength(chain + U" FROM t", U"o"), chain.size());
  EXPECT_TRUE(LogLines().empty());
}

// A number written with its decimal point and no decimals ends at that
// point: the point joins no name part to it, and nothing was misread.
TEST_F(ExpressionsTest, ANumberEndingInItsDecimalPointIsReadWithoutAWarning) {
  struct Case {
    Text text;
    Text expected;
  } cases[] = {
      {U"1024., y", U"1024."},
      {U"x / 1024., y FROM t", U"x / 1024."},
      {U"x / 1024. AS kb", U"x / 1024."},
      {U"0. OPTION (RECOMPILE)", U"0."},
      {U"1. + 2., z", U"1. + 2."},
      {U"(x / 1024.) * 8. mb", U"(x / 1024.) * 8."},
      // A name that ends in a digit still takes the part after its dot.
      {U"t1. c x", U"t1. c"},
      {U"dbo.t2. c x", U"dbo.t2. c"},
  };
  for (const auto& c : cases) {
    ClearLog();
    EXPECT_EQ(GetExpression(c.text, U"o"), c.expected) << platform::ToUtf8(c.text);
    EXPECT_TRUE(LogLines().empty()) << platform::ToUtf8(c.text) << ": " << platform::ToUtf8(LogLines().front());
  }
}

TEST_F(ExpressionsTest, UnreadableTextLogsNamingTheObject) {
  ClearLog();
  EXPECT_EQ(GetExpression(U"", U"o"), U"");
  EXPECT_TRUE(LogLines().empty());
  EXPECT_EQ(GetExpression(U"[a", U"o"), U"");
  ASSERT_EQ(LogLines().size(), 1u);
  EXPECT_EQ(LogLines()[0],
            U"Attempt to locate a valid expression for [[a] in object [o] resulted in no matches.  Processing errors "
            U"may result.  Recursion set to: False");
}

TEST_F(ExpressionsTest, CaseWithoutEndStaysAWord) {
  ClearLog();
  EXPECT_EQ(GetExpression(U"CASE WHEN a = 1 THEN 2", U"o"), U"CASE");
  ASSERT_EQ(LogLines().size(), 1u);
  EXPECT_EQ(LogLines()[0],
            U"Failed to locate end of case statement.  Expression will be returned as is.  A loss of synchronization "
            U"may have occured in object [o].");
}

TEST_F(ExpressionsTest, AnOpenGroupAfterAnOperatorEndsTheExpression) {
  ClearLog();
  EXPECT_EQ(GetExpression(U"a + (b", U"o"), U"a + ");
  const auto lines = LogLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(),
            U"GetExpression: Empty expression in nested call.  Input [a + (b].  Call will return with expression of "
            U"[a + ].");
}

// The lines of a term that cannot be read quote the head of the text and of
// the expression read so far, with "..." where they were cut: they fire
// once per such term, and quoting the rest of a batch each time made the
// log grow with the square of the batch.
TEST_F(ExpressionsTest, AnEmptyNestedExpressionLineQuotesItsTextCutShort) {
  const Text tail(300, U'x');
  const Text word(250, U'w');
  const auto head = [](const Text& text) { return text.substr(0, 200) + U"..."; };
  struct Case {
    Text text;
    Text line;
  } cases[] = {
      {U"a + (b " + tail, U"GetExpression: Empty expression in nested call.  Input [" + head(U"a + (b " + tail) +
                              U"].  Call will return with expression of [a + ]."},
      {U"dbo.[" + tail, U"GetExpression: Empty expression in compound nested call.  Input [" + head(U"dbo.[" + tail) +
                            U"].  Call will return with expression of [dbo.]."},
      {word + U" + (b", U"GetExpression: Empty expression in nested call.  Input [" + head(word + U" + (b") +
                            U"].  Call will return with expression of [" + head(word + U" + ") + U"]."},
  };
  for (const Case& c : cases) {
    ClearLog();
    GetExpression(c.text, U"o");
    const auto lines = LogLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), c.line);
  }
}

// Terms joined by operators nest nothing, however many there are: code
// that builds SQL joins hundreds of literals, line breaks and variables,
// and a chain cut short lost the statements after the cut.
TEST_F(ExpressionsTest, AChainOfAnyNumberOfTermsIsOneExpression) {
  const Text links[] = {U" + a", U" + CHAR(13) + CHAR(10) + N'-- note'", U" + @crlf + N'AND a = 1'",
                        U" - -a * 2 / b.c"};
  for (const Text& link : links) {
    ClearLog();
    Text text = U"N'SELECT a'";
    for (int i = 0; i < 20000; ++i) text += link;
    EXPECT_EQ(GetExpressionLength(text + U" FROM t", U"o"), text.size()) << platform::ToUtf8(link);
    EXPECT_TRUE(LogLines().empty()) << platform::ToUtf8(link);
  }
}

// A name of thousands of bracketed parts is read part inside part: past
// the depth bound it is cut short with one line, instead of exhausting the
// stack.
TEST_F(ExpressionsTest, DeeplyNestedPartsAreCutShortNotOverflowed) {
  ClearLog();
  Text text = U"[a]";
  for (int i = 0; i < 20000; ++i) text += U".[a]";
  const Text got = GetExpression(text, U"o");
  EXPECT_FALSE(got.empty());
  EXPECT_LT(got.size(), text.size());
  EXPECT_EQ(text.compare(0, got.size(), got), 0);
  const auto lines = LogLines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(),
                       Text(U"GetExpression: Expression nested too deeply in object [o].  The expression is cut short "
                            U"and processing errors may result.")),
            1);
}

TEST_F(ExpressionsTest, StartsWithOperatorFollowsTheOperatorRules) {
  for (const Text yes : {U"(", U"+x", U"-", U"/", U"*", U"&", U"%", U"|x", U"||", U"^x", U"~x", U"~"}) {
    EXPECT_TRUE(StartsWithOperator(yes)) << platform::ToUtf8(yes);
  }
  for (const Text no : {U"", U"=", U"<", U">", U"a", U"|=", U"|^", U"^=", U"^|", U"~|", U"~=", U".", U",", U"+=",
                        U"-=", U"*=", U"/=", U"&=", U"%="}) {
    EXPECT_FALSE(StartsWithOperator(no)) << platform::ToUtf8(no);
  }
}

TEST_F(ExpressionsTest, AssignmentOperatorLengthCountsEveryAssignment) {
  struct Case {
    Text text;
    size_t length;
  } cases[] = {
      {U"= 1", 1}, {U"=1", 1},  {U"+= 1", 2}, {U"-=1", 2}, {U"*= -1", 2}, {U"/= 2", 2}, {U"%= 3", 2},
      {U"&= 4", 2}, {U"|= 5", 2}, {U"^= 6", 2}, {U"", 0},    {U"+ 1", 0},  {U"<= 1", 0}, {U"!= 1", 0},
      {U"~= 1", 0}, {U"+ = 1", 0}, {U"a = 1", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(AssignmentOperatorLength(c.text), c.length) << platform::ToUtf8(c.text);
}

TEST_F(ExpressionsTest, OffsetForCaseReportsThePositionAfterTheClosingEnd) {
  struct Case {
    Text text;
    bool check;
    bool result;
    size_t offset;
  } cases[] = {
      {U"when x then 1 end, b", true, true, 18},
      {U"when x then 1 end, b", false, false, 18},
      {U"when x then 1 END from t", true, true, 18},
      {U"when x then 1 end + 2", true, false, 18},
      {U"when a then case when b then 1 end end x", true, false, 39},
      {U"case when a then 1 end", true, true, 23},
      {U"when x then 1", true, false, 99},
      {U"when x then legend end", true, true, 23},
  };
  for (const auto& c : cases) {
    size_t offset = 99;
    EXPECT_EQ(OffsetForCase(c.text, c.check, U"o", offset), c.result) << platform::ToUtf8(c.text);
    EXPECT_EQ(offset, c.offset) << platform::ToUtf8(c.text);
  }
}

TEST_F(ExpressionsTest, QuotedValuesTakeDoubledClosersInside) {
  struct Case {
    Text text;
    char32_t open;
    char32_t close;
    Text expected;
    size_t end;
  } cases[] = {
      {U"'it''s' x", U'\'', U'\'', U"'it''s'", 7},
      {U"'abc", U'\'', U'\'', U"'", 1},
      {U"'a''b", U'\'', U'\'', U"'a''", 4},
      {U"abc", U'\'', U'\'', U"abc", 0},
      {U"\"a\"\"b\" c", U'"', U'"', U"\"a\"\"b\"", 6},
      {U"[a][b] c", U'[', U']', U"[a][b]", 6},
  };
  for (const auto& c : cases) {
    size_t end = 0;
    EXPECT_EQ(GetQuotedValue(c.text, c.open, c.close, end), c.expected) << platform::ToUtf8(c.text);
    EXPECT_EQ(end, c.end) << platform::ToUtf8(c.text);
  }
  size_t end = 0;
  EXPECT_EQ(GetSingleQuotedValue(U"'a' b", end), U"'a'");
  EXPECT_EQ(GetDoubleQuotedValue(U"\"a\" b", end), U"\"a\"");
  EXPECT_EQ(GetBracedValue(U"[a] b", end), U"[a]");
}

TEST_F(ExpressionsTest, GetParenValueFindsTheMatchingParenthesis) {
  struct Case {
    Text text;
    bool parens;
    Text expected;
    size_t end;
  } cases[] = {
      {U"(a(b)c) d", false, U"a(b)c", 7},
      {U"(a(b)c) d", true, U"(a(b)c)", 7},
      {U"x(a(b)c)", false, U"a(b)c", 8},
      {U"((a)", true, U"((a)", 4},
      {U"abc", true, U"abc", 3},
      {U"(a, ')') b)", true, U"(a, ')')", 8},
      {U"(a, '(') b)", true, U"(a, '(')", 8},
  };
  for (const auto& c : cases) {
    size_t end = 0;
    EXPECT_EQ(GetParenValue(c.text, end, c.parens, U"o"), c.expected) << platform::ToUtf8(c.text);
    EXPECT_EQ(end, c.end) << platform::ToUtf8(c.text);
  }
}

TEST_F(ExpressionsTest, GetParenValueWithoutClosingParenthesisLogsInsteadOfFailing) {
  for (const bool parens : {true, false}) {
    for (const Text& text : {Text(U"(a"), Text(U"x(a b")}) {
      ClearLog();
      size_t end = 99;
      EXPECT_EQ(GetParenValue(text, end, parens, U"o"), U"");
      EXPECT_EQ(end, 0u);
      const auto lines = LogLines();
      ASSERT_EQ(lines.size(), 1u);
      EXPECT_NE(lines[0].find(U"in object [o]"), Text::npos);
    }
  }
}

TEST_F(ExpressionsTest, KeywordPredicates) {
  EXPECT_TRUE(IsCommand(U"select;"));
  EXPECT_TRUE(IsCommand(U"SELECT"));
  EXPECT_TRUE(IsCommand(U"end ;"));
  EXPECT_FALSE(IsCommand(U"select "));
  for (const Text word : {U"execute", U"while", U"print", U"from"}) EXPECT_FALSE(IsCommand(word));
  EXPECT_TRUE(IsJoin(U"Apply"));
  EXPECT_TRUE(IsJoin(U"join;"));
  EXPECT_FALSE(IsJoin(U"where"));
  EXPECT_TRUE(IsSysObject(U"TABLE"));
  EXPECT_FALSE(IsSysObject(U"column"));
  EXPECT_TRUE(IsXQueryMethod(U"nodes"));
  EXPECT_FALSE(IsXQueryMethod(U"node"));
}

TEST_F(ExpressionsTest, SafeTextConverters) {
  EXPECT_EQ(SafeFileName(U"a:b"), U"613A62");
  EXPECT_EQ(SafeFileName(U"ab"), U"ab");
  EXPECT_EQ(SafeFileName(U"a\\b"), U"615C62");
  // Each character a file name cannot carry sends the whole name to its
  // hexadecimal form; its neighbours in the character table do not.
  for (const char32_t c : std::u32string_view(U"*+=|\\<>?,:;\"#")) {
    const platform::Text name = platform::Text(U"x") + c;
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned>(c));
    EXPECT_EQ(SafeFileName(name), platform::Text(U"78") + platform::T(hex)) << int(c);
  }
  for (const char32_t c : std::u32string_view(U"()[]{}&'!$%@^~` .-_\xe9")) {
    EXPECT_EQ(SafeFileName(platform::Text(1, c)), platform::Text(1, c)) << int(c);
  }
  EXPECT_EQ(EscapeQuotes(U"a\"b'c"), U"a&quot;b&#39;c");
}
