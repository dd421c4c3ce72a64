/*
 * These table-driven checks cover functions that cut one unit off the start or end of SQL text,
 * such as a quoted name, a group in parentheses or a plain word. Each row gives an input and the
 * exact text expected back, and a failing row prints its input as UTF-8. The fixture captures the
 * engine log, so a failed search can be checked by its log line as well as its empty result.
 * ClearLog comes before such a call, so that older lines are not counted.
 */
#include "engine/support/Words.h"

#include <gtest/gtest.h>

#include "EngineLogCapture.h"
#include "engine/support/ScanText.h"

using namespace fendrake;
using platform::Text;

class WordsTest : public fendrake::testing::EngineLogCapture {};

// A bracket, quote or parenthesis runs to its matching close, with nesting counted: (a, (b)) c
// gives (a, (b)). A plain word ends at a blank, =, + or |, but a leading = is kept, so =a b gives
// =a.
TEST_F(WordsTest, GetSoloWordTakesTheFirstUnit) {
  struct Case {
    Text text;
    bool lower;
    Text expected;
  } cases[] = {
      {U"[my table] x", false, U"[my table]"},
      {U"abc=1", false, U"abc"},
      {U"proc+@x", false, U"proc"},
      {U"(a, (b)) c", false, U"(a, (b))"},
      {U"N'x' y", false, U"N'x'"},
      {U"'a b' c", false, U"'a b'"},
      {U"\"a\"\"b\" c", false, U"\"a\"\"b\""},
      {U":: x y", false, U":: x"},
      {U"a+ b", false, U"a"},
      {U"a|| b", false, U"a"},
      {U"=a b", false, U"=a"},
      {U"ABC d", true, U"abc"},
      {U"N'X' y", true, U"n'x'"},
      {U"", false, U""},
  };
  for (const auto& c : cases) EXPECT_EQ(GetSoloWord(c.text, c.lower, U"o"), c.expected) << platform::ToUtf8(c.text);
}

// An unclosed delimiter or a leading blank yields empty text and exactly one log line.
TEST_F(WordsTest, GetSoloWordLogsWhenNothingIsFound) {
  for (const Text& text : {Text(U"[a"), Text(U" x"), Text(U"(a")}) {
    ClearLog();
    EXPECT_EQ(GetSoloWord(text, false, U"o"), U"");
    ASSERT_EQ(LogLines().size(), 1u);
    EXPECT_EQ(LogLines()[0], U"Attempt to locate a valid solo word for [" + text +
                                  U"] in object [o] resulted in no matches.  Processing errors may result.");
  }
}

// Here enclosing parentheses are dropped and = does not end the phrase. Bracketed parts join
// across dots, but a plain start stops before a bracket: dbo.[t] gives dbo. with its dot.
TEST_F(WordsTest, GetStartPhraseJoinsQuotedPartsByDots) {
  struct Case {
    Text text;
    Text expected;
  } cases[] = {
      {U"[dbo].[my proc] @a", U"[dbo].[my proc]"},
      {U"(select 1) x", U"select 1"},
      {U"abc=1", U"abc=1"},
      {U"dbo.[t]", U"dbo."},
      {U"[dbo].t x", U"[dbo].t"},
      {U"\"a\". \"b\" c", U"\"a\". \"b\""},
      {U"[s].[dbo].[t](1)", U"[s].[dbo].[t]"},
      {U"p+@x", U"p"},
  };
  for (const auto& c : cases) EXPECT_EQ(GetStartPhrase(c.text, U"o"), c.expected) << platform::ToUtf8(c.text);

  ClearLog();
  EXPECT_EQ(GetStartPhrase(U"(a", U"o"), U"");
  ASSERT_EQ(LogLines().size(), 1u);
  EXPECT_EQ(LogLines()[0],
            U"Attempt to locate a valid start phrase for [(a] in object [o] resulted in no matches.  Processing errors "
            U"may result.");
}

// A single character gives empty text, while ab comes back whole. A closing quote or bracket
// without its opener also gives nothing.
TEST_F(WordsTest, GetEndPhraseTakesTheTrailingUnit) {
  struct Case {
    Text text;
    Text expected;
  } cases[] = {
      {U"x", U""},
      {U"a b [c d]", U"[c d]"},
      {U"a 'b c'", U"'b c'"},
      {U"a \"b c\"", U"\"b c\""},
      {U"a b", U"b"},
      {U"ab", U"ab"},
      {U"a b'", U""},
      {U"a b]", U""},
  };
  for (const auto& c : cases) EXPECT_EQ(GetEndPhrase(c.text, U"o"), c.expected) << platform::ToUtf8(c.text);
}

TEST_F(WordsTest, GetIdentiferDropsBlanksAroundDotsAndKeepsThemInTheSpan) {
  struct Case {
    Text text;
    Text identifier;
    Text span;
  } cases[] = {
      {U"dbo . t x", U"dbo.t", U"dbo . t"},
      {U"[dbo].[t](1)", U"[dbo].[t]", U"[dbo].[t]"},
      {U"dbo.f (x)", U"dbo.f", U"dbo.f"},
      {U"dbo . f (x)", U"dbo.f", U"dbo . f "},
      {U"f (x).y", U"f", U"f "},
      {U"t", U"t", U"t"},
      // The decimal point of a number ends it; a name's dot goes on.
      {U"0. OPTION (RECOMPILE)", U"0.", U"0."},
      {U"t1. x", U"t1.x", U"t1. x"},
  };
  for (const auto& c : cases) {
    // The old value must be replaced by the call, never appended to.
    Text span = U"old";
    EXPECT_EQ(GetIdentifer(c.text, span, U"o"), c.identifier) << platform::ToUtf8(c.text);
    EXPECT_EQ(span, c.span) << platform::ToUtf8(c.text);
  }
}

// The digits must stand alone before the dot: a,12. counts, but in t1., @1. and a.1. they belong
// to a name.
TEST_F(WordsTest, EndsInDecimalPointOnlyAfterANumber) {
  struct Case {
    Text text;
    bool number;
  } cases[] = {
      {U"1024.", true}, {U"0.", true},    {U"x / 0.", true},  {U"(1.", true},   {U"a,12.", true},
      {U"t1.", false},  {U"dbo.", false}, {U"[0].", false},   {U"@1.", false},  {U"#1.", false},
      {U"a.1.", false}, {U".", false},    {U"1", false},      {U"", false},     {U"1.5", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EndsInDecimalPoint(c.text), c.number) << platform::ToUtf8(c.text);
    // A final dot is either a decimal point or a name's dot, never both. The empty test comes
    // first because back() on empty text is undefined.
    EXPECT_EQ(EndsInNameDot(c.text), !c.text.empty() && c.text.back() == U'.' && !c.number) << platform::ToUtf8(c.text);
  }
}
