#include "engine/support/HelpComments.h"

#include <gtest/gtest.h>

#include <string>

#include "EngineLogCapture.h"
#include "engine/support/HelpBlocks.h"
#include "engine/support/HelpPatterns.h"
#include "engine/support/PatternSearch.h"

namespace fendrake {
namespace {

using platform::T;
using platform::ToUtf8;

// The pattern by which a comment addresses one object: tag, name, "^^".
Text NamedTag(const std::string& tag, const std::string& name) {
  return T(tag + "\\s+") + GetObjectExpressionQuery(T(name)) + T("\\s*\\^\\^\\s*");
}

class HelpCommentsTest : public testing::EngineLogCapture {};

TEST_F(HelpCommentsTest, SingleLineTagsForANamedObject) {
  for (const char* line : {"-- ##SYND dbo.s ^^ First line \r\n", "-- ##SYND [dbo].[s] ^^ First line \r\n"}) {
    EXPECT_EQ(GetSingleItemComment(NamedTag("##SYND", "dbo.s"), T(" "), T(line)), T(" First line")) << line;
  }
  EXPECT_EQ(GetSingleItemComment(NamedTag("##SYND", "dbo.s"), T(" "), T("-- ##SYND dbo.other ^^ x \r\n")), T(""));
}

TEST_F(HelpCommentsTest, OnlyATextWithoutAnyDoubleHashIsPassedOver) {
  struct Case {
    const char* pattern;
    const char* help;
    bool may;
  } cases[] = {
      {"##SA\\b", "-- plain comment", false},
      {"##SA\\b", "-- # SA one hash", false},
      {"##SA\\b", "-- ##sa lower case", true},
      {"\\bend\\b", "-- no tag needed", true},
  };
  for (const Case& c : cases) EXPECT_EQ(MayHoldTag(T(c.pattern), T(c.help)), c.may) << c.pattern << " / " << c.help;
  // The short cut must not change what the readers find.
  EXPECT_EQ(GetSingleItemComment(T("##SA\\b"), T(";"), T("-- ##sa dbo.x\r\n")), T(";dbo.x"));
  EXPECT_EQ(GetBlockComment(T("##EX_BEGIN\\s+"), T("##EX_END"), T("/* nothing here */")), T(""));
  Attributes entries;
  ParseAttributedHelpTag(T("##PD\\b"), T("-- @p text"), entries, true, T("##PD_BEGIN\\b"), T("##PD_END"), true);
  EXPECT_EQ(entries.Count(), 0);
}

TEST_F(HelpCommentsTest, SingleLineTagsJoinedAndCutToTheirLine) {
  struct Case {
    const char* what;
    std::string help;
    std::string expected;
  };
  const Case cases[] = {
      {"two tags joined", "-- ##SA a \r\n-- ##SA b \r\n", ";a;b"},
      {"a block comment ends the text", "/* ##SA a */ \r\n", ";a"},
      {"a tag with nothing on its line borrows nothing", "-- ##SA \r\n/* later */ \r\n", ""},
      {"the last line needs no line break", "-- ##SA a", ";a"},
      {"a bare line feed ends the line too", "-- ##SA a\n-- ##SA b\n", ";a;b"},
      {"any case", "-- ##sa a \r\n", ";a"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToUtf8(GetSingleItemComment(T("##SA\\b"), T(";"), T(c.help))), c.expected) << c.what;
  }
}

TEST_F(HelpCommentsTest, BlocksForANamedObject) {
  EXPECT_EQ(GetBlockComment(NamedTag("##EX_BEGIN", "t"), T("(--)?\\s*##EX_END\\b"),
                            T("/* ##EX_BEGIN t ^^ select 1 ##EX_END */")),
            T(" select 1"));
  // Lines outside <pre> are joined.
  EXPECT_EQ(GetBlockComment(NamedTag("##BD_BEGIN", "t"), T("(--)?\\s*##BD_END\\b"),
                            T("/* ##BD_BEGIN t ^^\r\none \r\ntwo \r\n##BD_END */")),
            T(" one two"));
  EXPECT_EQ(GetBlockComment(NamedTag("##BD_BEGIN", "t"), T("##BD_END"), T("-- ##BD_BEGIN t ^^ no end \r\n")), T(""));
}

TEST_F(HelpCommentsTest, PreKeepsItsLinesAndBlanks) {
  const Text help = T("/* ##EX_BEGIN t ^^\r\n<pre>\r\nselect  a\r\n--  b\r\n</pre>\r\nafter\r\nmore ##EX_END */");
  EXPECT_EQ(ToUtf8(GetBlockComment(NamedTag("##EX_BEGIN", "t"), T("##EX_END"), help)),
            " <pre>\r\nselect &nbsp;a\r\n-- &nbsp;b\r\n</pre>aftermore ");
}

TEST_F(HelpCommentsTest, ColouredSqlInsidePreIsEscapedOnce) {
  const Text help = T(
      "/* ##EX_BEGIN t ^^\r\n<pre>\r\n<veltrane:sql>\r\nselect  '&lt;' -- c\r\n</veltrane:sql>\r\n</pre> ##EX_END */");
  const std::string html = ToUtf8(GetBlockComment(NamedTag("##EX_BEGIN", "t"), T("##EX_END"), help));
  EXPECT_NE(html.find("<td class='clsSource'>"), std::string::npos) << html;
  EXPECT_NE(html.find("<font color='red'>'&amp;lt;'</font>"), std::string::npos) << html;
  EXPECT_NE(html.find("select&nbsp; "), std::string::npos) << html;
  EXPECT_NE(html.find("<font color='teal'>-- c</font>"), std::string::npos) << html;
  EXPECT_EQ(html.find("&amp;nbsp;"), std::string::npos) << html;
}

TEST_F(HelpCommentsTest, VeltraneBlocks) {
  Text sql = T("a <veltrane:sql>x < 1</veltrane:sql> b");
  ProcessVeltraneTag(sql, T("SQL"));
  EXPECT_EQ(ToUtf8(sql),
            "a <table border=\"0\" summary=''><tr><td class='clsSource'> x &lt; 1</td></tr></table> b");
  // Markup is coloured; its own text is escaped, the colour tags are not.
  Text xml = T("<veltrane:xml><a href='x'>&</a></veltrane:xml>");
  ProcessVeltraneTag(xml, T("XML"));
  EXPECT_NE(ToUtf8(xml).find("<FONT color='red'>href</FONT><FONT color='blue'>='x'</FONT>"), std::string::npos)
      << ToUtf8(xml);
  EXPECT_NE(ToUtf8(xml).find("&gt;</FONT>&amp;<FONT color='blue'>&lt;/</FONT>"), std::string::npos) << ToUtf8(xml);
  Text unclosed = T("<veltrane:sql>x");
  ProcessVeltraneTag(unclosed, T("SQL"));
  EXPECT_EQ(unclosed, T("<veltrane:sql>x"));
}

TEST_F(HelpCommentsTest, AnUnknownVeltraneTagIsLoggedAndChangesNothing) {
  Text help = T("<veltrane:sql>select 1</veltrane:sql>");
  ProcessVeltraneTag(help, T("Sql"));
  EXPECT_EQ(help, T("<veltrane:sql>select 1</veltrane:sql>"));
  EXPECT_NE(LogText().find("Unknown veltrane tag [Sql] encountered."), std::string::npos);
}

TEST_F(HelpCommentsTest, AttributedEntriesAndBlocks) {
  Attributes params;
  const Text help = T(
      "-- ##PD @a ^^ first \r\n"
      "-- ##PD b second \r\n"
      "-- ##PD @a more \r\n"
      "-- ##PD lonely \r\n"
      "-- ##PD ^^ nameless \r\n"
      "-- ##PD_BEGIN @c ^^ \r\n-- block text \r\n-- ##PD_END \r\n"
      "-- ##PD_BEGIN [my d]^^ other ##PD_END \r\n");
  ParseAttributedHelpTag(T("##PD\\b"), help, params, true, kPDBlockPattern, T("##PD_END"), true);
  ASSERT_EQ(params.Count(), 4);
  EXPECT_EQ(params.Item(T("a"))->Value, T("first more"));
  EXPECT_EQ(params.Item(T("b"))->Value, T("second"));
  EXPECT_EQ(params.Item(T("c"))->Value, T("-- block text \r\n--"));
  EXPECT_EQ(params.Item(T("my d"))->Value, T("other"));

  // Without addNew only the names already there are extended.
  Attributes returns;
  returns.Add(T("@r"), T("found"));
  ParseAttributedHelpTag(T("##RD\\b"), T("-- ##RD @r ^^ ok \r\n-- ##RD @s ^^ new \r\n"), returns, false,
                         kRDBlockPattern, T("##RD_END"), false);
  EXPECT_EQ(returns.Count(), 1);
  EXPECT_EQ(returns.Item(T("@r"))->Value, T("found ok"));
}

TEST_F(HelpCommentsTest, FunctionParameterBlocksNameTheFunctionFirst) {
  Attributes params;
  const Text prefix = GetObjectExpressionQuery(T("dbo.fn")) + T("\\s*\\^\\^\\s*");
  ParseAttributedHelpTag(T("##FNPD\\s+") + prefix, T("-- ##FNPD dbo.fn ^^ @x ^^ the x \r\n"
                                                      "/* ##FNPD_BEGIN dbo.fn ^^ @y ^^ the y ##FNPD_END */"),
                         params, true, Text(kFNPDBlockStart) + prefix + Text(kAttributedBlockTail), T("##FNPD_END"),
                         true);
  EXPECT_EQ(params.Item(T("x"))->Value, T("the x"));
  EXPECT_EQ(params.Item(T("y"))->Value, T("the y"));
  EXPECT_EQ(params.Count(), 2);
}

TEST_F(HelpCommentsTest, BlockPatternsAreLinear) {
  // A name of many word boundaries and no "^^" after it: the old pattern
  // backtracked exponentially here.
  std::string help = "-- ##PD_BEGIN ";
  for (int i = 0; i < 3000; ++i) help += "a.";
  help += "\r\n-- no marker here \r\n";
  Attributes params;
  ParseAttributedHelpTag(T("##PD\\b"), T(help), params, true, kPDBlockPattern, T("##PD_END"), true);
  EXPECT_EQ(params.Count(), 0);
  EXPECT_EQ(LogText().find("match limit"), std::string::npos);
}

}  // namespace
}  // namespace fendrake
