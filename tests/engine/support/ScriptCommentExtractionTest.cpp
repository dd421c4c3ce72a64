#include "engine/support/ScriptCommentExtraction.h"

#include <gtest/gtest.h>

#include <string>

#include "EngineLogCapture.h"
#include "engine/support/Masking.h"
#include "engine/support/TextBlock.h"

namespace fendrake {
namespace {

using platform::T;
using platform::ToUtf8;

TEST(ScriptCommentExtractionTest, GetNewLineOffsetGivesOneLineBreakPerLineBreak) {
  struct Case {
    const char* text;
    size_t breaks;
  } cases[] = {
      {"", 0},       {"a", 0},        {"\r\n", 1},         {"\n", 1},   {"\r", 1},
      {"a\n\nb", 2}, {"\r\r\n\n", 3}, {"/* x\r\ny */", 1}, {"\n\r", 2}, {"x\r\n\r\ny", 2},
  };
  for (const Case& c : cases) {
    std::string expected;
    for (size_t i = 0; i < c.breaks; ++i) expected += "\r\n";
    EXPECT_EQ(ToUtf8(GetNewLineOffset(T(c.text))), expected) << c.text;
  }
  EXPECT_EQ(GetNewLineOffset(Text(100000, U'\n')).size(), 200000u);
}

class TextBlockExtractCommentsTest : public testing::EngineLogCapture {};

TEST_F(TextBlockExtractCommentsTest, CommentsMoveOutOfTheCode) {
  struct Case {
    const char* what;
    bool vb;
    const char* continuation;
    std::string text;
    std::string comments;
    std::string code;
    const char* continuationAfter;
  };
  const Case cases[] = {
      {"a line comment to the end", false, "", "a // c", "// c", "a     ", "//"},
      {"a line comment to its line break", false, "", "a // c\nb", "// c", "a     \nb", ""},
      {"a carriage return ends it too", false, "", "a // c\rb", "// c", "a     \rb", ""},
      {"a block comment goes on", false, "/*", "x */ y", "x */", " y", ""},
      {"a line comment goes on", false, "//", " z\nw", " z", "  \nw", ""},
      {"a block comment left open", false, "", "a /* b\r\nc", "/* b\r\nc", "a \r\n", "/*"},
      {"\"/*/\" does not close itself", false, "", "/*/ x */y", "/*/ x */", "y", ""},
      {"two comments, a blank between", false, "", "a /* b */ c // d", "/* b */ // d", "a  c     ", "//"},
      {"markers inside strings", false, "", "s = \"// no\"; t = '/* no' // c", "// c",
       "s = \"// no\"; t = '/* no'     ", "//"},
      {"an escaped quote stays in the string", false, "", "t = 'it\\'s // no'", "", "t = 'it\\'s // no'", ""},
      {"a string ends at its line", false, "", "a = 'open\n// c", "// c", "a = 'open\n    ", "//"},
      {"a VBScript comment ends before %>", true, "", "x ' c %>", "' c ", "x     %>", ""},
      {"rem only as a word", true, "", "remark = 1 rem c", "rem c", "remark = 1      ", "'"},
      {"REM in any case", true, "", "x\r\nREM c\r\ny", "REM c", "x\r\n     \r\ny", ""},
      {"a quote inside a VBScript string", true, "", "a = \"'\" ' c", "' c", "a = \"'\"    ", "'"},
      {"doubled quotes in a VBScript string", true, "", "a = \"x\"\"'\"\"y\"", "", "a = \"x\"\"'\"\"y\"", ""},
      {"VBScript has no block comments", true, "/*", "a */ b", "", "a */ b", ""},
      {"a VBScript comment goes on", true, "'", "c\nd", "c", " \nd", ""},
      {"an unknown continuation starts outside", false, "=", "a // b", "// b", "a     ", "//"},
      {"no comment", false, "", "var x = 1;", "", "var x = 1;", ""},
      {"an empty stretch stays inside the comment", false, "/*", "", "", "", "/*"},
  };
  for (const Case& c : cases) {
    TextBlock block;
    block.Text = T(c.text);
    Text continuation = T(c.continuation);
    block.ExtractComments(c.vb, continuation);
    EXPECT_EQ(ToUtf8(block.CommentText), c.comments) << c.what;
    EXPECT_EQ(ToUtf8(block.ExtractedText), c.code) << c.what;
    EXPECT_EQ(ToUtf8(continuation), c.continuationAfter) << c.what;
    EXPECT_EQ(block.Text, T(c.text)) << c.what << ": the section's text stays";
  }
  EXPECT_TRUE(LogText().empty()) << LogText();
}

TEST_F(TextBlockExtractCommentsTest, HostileScriptsKeepTheirLength) {
  // Masked escapes come back unmasked; a long run of comments or quotes is
  // one pass; the code keeps the length of the text, block comments aside.
  struct Case {
    const char* what;
    bool vb;
    Text text;
  };
  Text lines;
  for (int i = 0; i < 20000; ++i) lines += U"x; // c\n";
  const Case cases[] = {
      {"masked escapes", false, MaskScriptEscapes(T("s = 'a\\'b\\\\'; // c"))},
      {"many line comments", false, lines},
      {"an unclosed string", false, T("\"abc // not a comment")},
      {"only quotes", true, Text(50001, U'"')},
      {"only apostrophes", false, Text(50001, U'\'')},
      {"marker characters", false, T("a \uE0AA // \uE1DE")},
      {"a lone carriage return at the end", true, T("x ' c\r")},
  };
  for (const Case& c : cases) {
    TextBlock block;
    block.Text = c.text;
    Text continuation;
    block.ExtractComments(c.vb, continuation);
    EXPECT_EQ(block.ExtractedText.size(), UnmaskText(c.text).size()) << c.what;
  }
  TextBlock masked;
  masked.Text = MaskScriptEscapes(T("s = 'a\\'b'; // c"));
  Text continuation;
  masked.ExtractComments(false, continuation);
  EXPECT_EQ(ToUtf8(masked.ExtractedText), "s = 'a\\'b';     ");
  EXPECT_EQ(ToUtf8(masked.CommentText), "// c");
}

}  // namespace
}  // namespace fendrake
