/*
 * Splits a batch into its code, returned on one line, and its comments, collected in the second
 * argument with their own line breaks. Markers inside literals and bracketed names count as code,
 * and a comment that never closes stays in the code and is logged. ExtractDynamicComments does the
 * same for SQL decoded from literals, whose markers may still be masked. Nesting and the slash
 * comment depend on the engine dialect, which is shared state that the dialect tests set and put
 * back.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/analysis/text/CommentSplit.h"
#include "engine/support/EngineDialect.h"
#include "engine/support/Placeholders.h"
#include "tests/engine/support/EngineLogCapture.h"

namespace fendrake {
namespace {

using platform::T;

class CommentSplitTest : public testing::EngineLogCapture {};

TEST_F(CommentSplitTest, LineCommentGoesToTheCommentsAndTheCodeIsOneLine) {
  Text comments;
  EXPECT_EQ(ExtractComments(T("select 1 -- note\nselect 2"), comments), T("select 1 select 2"));
  // A line comment that ends with a line break gets " \r\n" before it and after it.
  EXPECT_EQ(comments, T(" \r\n-- note \r\n"));
}

TEST_F(CommentSplitTest, DashesInsideALiteralStayInTheCode) {
  Text comments;
  EXPECT_EQ(ExtractComments(T("select '--x' from t"), comments), T("select '--x' from t"));
  EXPECT_TRUE(comments.empty());
}

TEST_F(CommentSplitTest, BlockCommentsInOrder) {
  Text comments;
  EXPECT_EQ(ExtractComments(T("/* a */ select 1 /* b */"), comments), T(" select 1 "));
  // A block comment has "\r \r\n" before it and nothing after it, which sets it apart from a line
  // comment.
  EXPECT_EQ(comments, T("\r \r\n/* a */\r \r\n/* b */"));
}

TEST_F(CommentSplitTest, UnclosedBlockCommentStaysInTheCode) {
  Text comments;
  // The opening marker stays too, and the line break still becomes a space.
  EXPECT_EQ(ExtractComments(T("select 1 /* open\nselect 2"), comments), T("select 1 /* open select 2"));
  EXPECT_TRUE(comments.empty());
}

TEST_F(CommentSplitTest, CommentOnTheFirstCharacterAndOnTheLastLine) {
  Text comments;
  // The break after the first comment leaves the leading space in the code.
  EXPECT_EQ(ExtractComments(T("-- head\r\nselect 1 -- tail"), comments), T(" select 1 "));
  // The last comment ends with the text, not with a line break, so no break follows it.
  EXPECT_EQ(comments, T(" \r\n-- head \r\n-- tail"));
}

TEST_F(CommentSplitTest, NestedBlockCommentIsReadOnce) {
  Text comments;
  const Text code = ExtractComments(T("select 1 /* a /* b */ select 2"), comments);
  EXPECT_EQ(code, T("select 1 select 2"));
  // The inner marker opens a second level but only one closing marker follows. The comment still
  // ends there, and "select 2" is kept as code.
  EXPECT_EQ(comments, T("\r \r\n/* a /* b */"));
}

// A line comment among the parameters ends with its line: the block
// comments and line comments of the body after it still leave the code.
TEST_F(CommentSplitTest, LineCommentBeforeBlockCommentsEndsWithItsLine) {
  Text comments;
  const Text code = ExtractComments(
      T("create procedure p\n  -- the caller\n  @a int\nas\n/*\n  select x from Old; -- gone\n*/\n"
        "select a from T -- now\n/* b */"),
      comments);
  // The line comment inside the block leaves together with it, so nothing of "Old" or "gone"
  // reaches the code.
  EXPECT_EQ(code, T("create procedure p @a int as select a from T "));
  // Only whole \r\n pairs become "|", so the lone \r that begins each block comment remains
  // visible.
  EXPECT_EQ(platform::ReplaceAll(comments, U"\r\n", U"|"),
            T(" |-- the caller | |-- now |\r |/* |  select x from Old; -- gone |*/\r |/* b */"));
}

// Block comments after a line comment below the first line, line comments
// that mention a block marker, and markers inside names were all kept in
// the code once.
TEST_F(CommentSplitTest, EveryCommentLeavesTheCode) {
  struct Case {
    std::string batch;
    std::string code;
    std::string comments;
  } cases[] = {
      {"BEGIN\n-- note\n/* select a from t */ select b from u", "BEGIN select b from u",
       " \r\n-- note \r\n\r \r\n/* select a from t */"},
      {"select 1 -- see /* below\nselect 2 */ x", "select 1 select 2 */ x", " \r\n-- see /* below \r\n"},
      {"/* a -- b */ select 1 /* c */", " select 1 ", "\r \r\n/* a -- b */\r \r\n/* c */"},
      {"select [a--b] from t -- c", "select [a--b] from t ", "-- c"},
      {"select 1 /* a /* b */ c */ select 2", "select 1 select 2", "\r \r\n/* a /* b */ c */"},
  };
  for (const Case& c : cases) {
    Text comments;
    EXPECT_EQ(platform::ToUtf8(ExtractComments(T(c.batch), comments)), c.code) << c.batch;
    EXPECT_EQ(platform::ToUtf8(comments), c.comments) << c.batch;
  }
  // None of these batches leaves a comment open, so nothing may be logged.
  EXPECT_TRUE(LogLines().empty());
}

// SQL decoded from literals keeps the masks its literals gave it: its own
// comments are found with their markers restored, its own literals are
// masked anew, and a text without comments comes back unchanged.
TEST_F(CommentSplitTest, DecodedDynamicTextLosesItsOwnComments) {
  // Masked markers: the star of a block marker becomes kCode7, each dash of a line marker kCode8.
  const Text open = T("/") + Text(1, kCode7);
  const Text close = Text(1, kCode7) + T("/");
  const Text dashes(2, kCode8);
  struct Case {
    Text text;
    Text code;
    Text comments;  // "|" for each line break
  } cases[] = {
      {open + T(" it's ") + close + T(" truncate table t"), T(" truncate table t"), T(" |/* it's */")},
      {T("select a ") + dashes + T(" don't\nfrom t"), T("select a from t"), T(" |-- don't |")},
      {T("select '") + open + T(" x ") + close + T("' as c"), T("select '") + open + T(" x ") + close + T("' as c"), T("")},
      {T("select '") + dashes + T("' as c ") + open + T(" a ' b ") + close, T("select '") + dashes + T("' as c "),
       T(" |/* a ' b */")},
      {T("select 1 - 1 / 2"), T("select 1 - 1 / 2"), T("")},
  };
  for (const Case& c : cases) {
    Text comments;
    // Markers within the text's own literals stay masked in the returned code, while those of its
    // comments are restored in the comments. An apostrophe in a comment, as in "it's", opens no
    // literal.
    EXPECT_EQ(ExtractDynamicComments(c.text, comments), c.code) << platform::ToUtf8(c.text);
    // Every \r is dropped before \n becomes "|", so the lead of a block comment, "\r \r\n", and
    // that of a line comment, " \r\n", both read " |".
    EXPECT_EQ(platform::ReplaceAll(platform::ReplaceAll(comments, U"\r", U""), U"\n", U"|"), c.comments)
        << platform::ToUtf8(c.text);
  }
  EXPECT_TRUE(LogLines().empty());
}

TEST_F(CommentSplitTest, AnUnclosedCommentIsLoggedOnce) {
  Text comments;
  // Everything behind the open marker stays in the code, even the two line comments.
  EXPECT_EQ(ExtractComments(T("select 1 /* a -- b\n-- c\nselect 2"), comments), T("select 1 /* a -- b -- c select 2"));
  EXPECT_TRUE(comments.empty());
  EXPECT_EQ(LogLines().size(), 1u);
}

TEST_F(CommentSplitTest, FirebirdCommentsDoNotNest) {
  SetEngineDialect(kDialectFirebird);
  Text comments;
  const Text code = ExtractComments(T("select 1 /* a /* b */ c */ select 2"), comments);
  // The dialect outlives the test, so it is put back for those that expect nested comments.
  SetEngineDialect(kDialectSqlServer2000);
  EXPECT_EQ(code, T("select 1 c */ select 2"));
}

TEST_F(CommentSplitTest, SqlAnywhereSlashComments) {
  SetEngineDialect(kDialectSqlAnywhere);
  Text comments;
  EXPECT_EQ(ExtractComments(T("select 1 // note\nselect 2"), comments), T("select 1 select 2"));
  SetEngineDialect(kDialectSqlServer2000);
  EXPECT_EQ(comments, T(" \r\n// note \r\n"));
}

}  // namespace
}  // namespace fendrake
