#include "engine/support/SourceColouring.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineLogCapture.h"
#include "engine/support/ColorTables.h"
#include "engine/support/EngineDialect.h"
#include "engine/support/SectionSQLCode.h"

namespace fendrake {
namespace {

using platform::T;
using platform::ToUtf8;

class SourceColouringTest : public testing::EngineLogCapture {
 protected:
  void SetUp() override {
    EngineLogCapture::SetUp();
    ColorTable(ColorTableKind::Keywords)
        .SetAttributeString(T("SELECT=blue\r\nEXEC=blue\r\nRDB$DATABASE=green\r\nEMPTY=\r\n"));
  }
  void TearDown() override {
    ResetColorTables();
    SetEngineDialect(kDialectSqlServer2000);
    EngineLogCapture::TearDown();
  }
  // Colouring as the source page does it, without the wrapper table.
  static std::string Html(const std::string& source, const Attributes* names = nullptr, bool execOnly = false) {
    Text text = ColorCodeSource(T(source), names, execOnly);
    SectionSQLCode(text, false);
    return ToUtf8(text);
  }
};

TEST_F(SourceColouringTest, KeywordsCommentsLiteralsAndNames) {
  struct Case {
    std::string source;
    std::string html;
  };
  const Case cases[] = {
      {"select x from t -- note\n",
       "<font color='blue'>select</font> x from t <font color='teal'>-- note</font> <br/>"},
      {"x = 'a -- b'", "x = <font color='red'>'a -- b'</font>"},
      {"[select] \"select\"", "<font color='black'>[select]</font> <font color='black'>\"select\"</font>"},
      {"x mySelect @select #select selectx", "x mySelect @select #select selectx"},
      {"x select select y", "x <font color='blue'>select select</font> y"},
      {"x 'it''s'", "x <font color='red'>'it'</font><font color='red'>'s'</font>"},
      {"x /* a 'q' -- b */ y", "x <font color='teal'>/* a 'q' -- b */</font> y"},
      {"x empty y", "x empty y"},
      {"from RDB$DATABASE x", "from <font color='green'>RDB$DATABASE</font> x"},
  };
  for (const Case& c : cases) EXPECT_EQ(Html(c.source), c.html) << c.source;
}

// Coloured text handed on in pieces is trimmed at its ends as the whole
// text was: blanks before the first and after the last character dropped,
// blanks between tags and words kept however the pieces fall.
TEST_F(SourceColouringTest, PiecesAreTrimmedOnlyAtTheEnds) {
  struct Case {
    std::string source;
    std::string html;
  };
  const Case cases[] = {
      {"   select x   ", "<font color='blue'>select</font> x"},
      {"  x select   ", "x <font color='blue'>select</font>"},
      {"x select   y", "x <font color='blue'>select</font>&nbsp;&nbsp; y"},
      {"select    select", "<font color='blue'>select</font>&nbsp; &nbsp; select"},
      {"  'a'  select  ", "<font color='red'>'a'</font>&nbsp; select"},
      {"  x y  ", "&nbsp; x y&nbsp; "},
      {"   ", "&nbsp;&nbsp; "},
      {"", ""},
      {"  Zoë select ünï  ", "Zoë <font color='blue'>select</font> ünï"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Html(c.source), c.html) << c.source;
    std::vector<Text> pieces;
    ColorCodeSourceInto(T(c.source), nullptr, false, [&](platform::TextView piece) { pieces.emplace_back(piece); });
    Text joined;
    for (const Text& piece : pieces) joined += piece;
    EXPECT_EQ(joined, ColorCodeSource(T(c.source), nullptr, false)) << c.source;
  }
}

TEST_F(SourceColouringTest, ALineCommentOnTheLastLineIsColouredToo) {
  EXPECT_EQ(Html("select 1 -- done"), "<font color='blue'>select</font> 1 <font color='teal'>-- done</font>");
}

TEST_F(SourceColouringTest, ANestedBlockCommentIsShownOnce) {
  EXPECT_EQ(Html("a /* x /* y */ b"), "a <font color='teal'>/* x /* y */</font> b");
}

TEST_F(SourceColouringTest, UnclosedStretchesStayPlain) {
  EXPECT_EQ(Html("x 'open -- c"), "x 'open -- c");
  EXPECT_EQ(Html("x /* open 'q'"), "x /* open 'q'");
  EXPECT_EQ(Html("x [open 'q'"), "x [open <font color='red'>'q'</font>");
  // Many unclosed brackets are read in one pass.
  const std::string brackets(200000, '[');
  EXPECT_EQ(Html(brackets).size(), brackets.size());
}

TEST_F(SourceColouringTest, RealTextNeverActsAsAMarker) {
  // Latin-1 letters that were placeholders once stay what they are.
  EXPECT_EQ(Html("x 'ÀÒÓÔµª«»´'"), "x <font color='red'>'ÀÒÓÔµª«»´'</font>");
  // Private-use characters that coincide with markers cannot make a tag.
  Text hostile = T("x ");
  hostile += platform::Placeholder(210);
  hostile += T("script");
  hostile += platform::Placeholder(211);
  Text html = ColorCodeSource(hostile, nullptr, false);
  SectionSQLCode(html, false);
  EXPECT_EQ(ToUtf8(html).find("<script"), std::string::npos);
}

TEST_F(SourceColouringTest, GlobalsAndSystemObjectsFollowTheDialect) {
  ColorTable(ColorTableKind::GlobalVariables).SetAttributeString(T("@@ERROR=magenta\r\n"));
  ColorTable(ColorTableKind::SystemObjects).SetAttributeString(T("sysobjects=green\r\n"));
  const std::string source = "if @@error <> 0 select * from sysobjects";
  EXPECT_EQ(Html(source),
            "if <font color='magenta'>@@error</font> &lt;&gt; 0 <font color='blue'>select</font> * from "
            "sysobjects");  // no delimiter after the last word
  EXPECT_EQ(Html(source + " x"),
            "if <font color='magenta'>@@error</font> &lt;&gt; 0 <font color='blue'>select</font> * from "
            "<font color='green'>sysobjects</font> x");
  SetEngineDialect(kDialectFirebird);
  EXPECT_EQ(Html(source + " x"),
            "if @@error &lt;&gt; 0 <font color='blue'>select</font> * from sysobjects x");
}

TEST_F(SourceColouringTest, SqlAnywhereAlsoHasSlashComments) {
  EXPECT_EQ(Html("x // c\ny"), "x // c <br/>y");
  SetEngineDialect(kDialectSqlAnywhere);
  EXPECT_EQ(Html("x // c\ny"), "x <font color='teal'>// c</font> <br/>y");
}

TEST_F(SourceColouringTest, SetOptionsOnlyWithASet) {
  ColorTable(ColorTableKind::SetOptions).SetAttributeString(T("NOCOUNT=maroon\r\n"));
  EXPECT_EQ(Html("set nocount on"), "set <font color='maroon'>nocount</font> on");
  EXPECT_EQ(Html("x nocount on"), "x nocount on");
}

TEST_F(SourceColouringTest, ProceduresOnlyFromTheNameListAndExecOnlyMode) {
  ColorTable(ColorTableKind::Procedures)
      .SetAttributeString(T("sp_who=purple\r\nsp_help=purple\r\nsp_addextendedproperty=maroon\r\n"));
  Attributes names;
  names.Add(T("[sp_who]"), T(""));
  EXPECT_EQ(Html("exec sp_who; exec sp_help;", &names),
            "<font color='blue'>exec</font> <font color='purple'>sp_who</font>; <font color='blue'>exec</font> sp_help;");
  EXPECT_EQ(Html("select 1; exec sp_addextendedproperty 'x';", nullptr, true),
            "select 1; <font color='blue'>exec</font> <font color='maroon'>sp_addextendedproperty</font> "
            "<font color='red'>'x'</font>;");
}

// The tags of the called procedures, handed apart, are all that the
// colouring with them adds to the colouring without them, also where they
// meet blanks, line breaks, other tags and the ends of the text. Where they
// are the only colours they decide alone where the text is trimmed, and
// nothing is handed apart.
TEST_F(SourceColouringTest, CalledProcedureTagsAreHandedApart) {
  ColorTable(ColorTableKind::Procedures).SetAttributeString(T("sp_who=purple\r\nsp_help=navy\r\nsys.sp_x=green\r\n"));
  Attributes names;
  names.Add(T("[sp_who]"), T(""));
  names.Add(T("sp_help"), T(""));
  names.Add(T("sys.sp_x"), T(""));
  struct Case {
    std::string source;
    bool apart;
  };
  const Case cases[] = {
      {"  exec sp_who;\n sp_help  sp_help\n\tsp_who  ", true},
      {"select 1 -- sp_who\nexec   sp_who 'sp_help' [sp_who] sys.sp_x sp_who", true},
      {"exec sp_who", true},
      {"select x", true},
      {"  sp_who sp_help  ", false},
      {"", true},
  };
  for (const Case& c : cases) {
    std::string joined;
    std::string without;
    SQLCodeHtml all(false, LeadingBlanks::Kept);
    SQLCodeHtml rest(false, LeadingBlanks::Kept);
    const bool apart = ColorCodeSourceApart(
        T(c.source), &names, [&](platform::TextView piece) { all.Add(piece); rest.Add(piece); },
        [&](platform::TextView tag) { all.Add(tag); });
    EXPECT_EQ(apart, c.apart) << c.source;
    const auto html = [](const std::string& source, const Attributes* with) {
      SQLCodeHtml made(false, LeadingBlanks::Kept);
      made.Add(ColorCodeSource(T(source), with, false));
      return made.Finish();
    };
    EXPECT_EQ(all.Finish(), html(c.source, &names)) << c.source;
    if (apart) {
      EXPECT_EQ(rest.Finish(), html(c.source, nullptr)) << c.source;
    }
  }
}

TEST_F(SourceColouringTest, ABrokenPatternEntryColoursNothing) {
  ColorTable(ColorTableKind::GlobalVariables).SetAttributeString(T("@@(=magenta\r\n"));
  EXPECT_EQ(Html("select @@( x"), "<font color='blue'>select</font> @@( x");
  EXPECT_NE(LogText().find("@@("), std::string::npos);
}

// The tables' entries colour as if applied one after another: an entry in
// two tables nests, a later entry colours inside an earlier one only where
// it lies wholly within it, a keyword at the start of the text starts no
// run, one at its very end stays plain, and blanks at the ends go once
// anything was coloured. (Expected pages as entry-by-entry colouring wrote
// them.)
TEST_F(SourceColouringTest, KeywordsOfSeveralTablesAsEntryAfterEntry) {
  ColorTable(ColorTableKind::Keywords)
      .SetAttributeString(T("SELECT=blue\r\nEXEC=blue\r\nRDB$DATABASE=green\r\nNOCOUNT=navy\r\n"
                            "STATS=blue\r\nEND=blue\r\nDATABASE=blue\r\nORDER BY=blue\r\n"));
  ColorTable(ColorTableKind::SetOptions).SetAttributeString(T("NOCOUNT=maroon\r\n"));
  ColorTable(ColorTableKind::SystemObjects)
      .SetAttributeString(T("sys.stats=green\r\nsys.objects=green\r\nsysobjects=green\r\n"));
  ColorTable(ColorTableKind::GlobalVariables)
      .SetAttributeString(T("@@ROWCOUNT=magenta\r\n@@ROW=purple\r\n@@ERROR=magenta\r\n"));
  ColorTable(ColorTableKind::Procedures).SetAttributeString(T("sp_who=purple\r\n"));
  Attributes names;
  names.Add(T("sp_who"), T(""));
  names.Add(T("[sp_who]"), T(""));
  struct Case {
    std::string source;
    std::string html;
  };
  const Case cases[] = {
      {"set nocount on", "set <font color='maroon'><font color='navy'>nocount</font></font> on"},
      {"x set nocount nocount on", "x set <font color='maroon'><font color='navy'>nocount nocount</font></font> on"},
      {"select select x", "<font color='blue'>select</font> select x"},
      {"  select select x  ", "<font color='blue'>select select</font> x"},
      {"  x select  ", "x <font color='blue'>select</font>"},
      {"x select.select,select y", "x <font color='blue'>select.select,select</font> y"},
      {"from sys.stats s join sys.objects o on 1 = 1",
       "from sys.<font color='blue'>stats</font> s join <font color='green'>sys.objects</font> o on 1 = 1"},
      {"order by order by x", "<font color='blue'>order by</font> order by x"},
      {"x @@rowcount @@row @@rowx @@error1 @@@error y",
       "x <font color='magenta'><font color='purple'>@@row</font>count</font> <font color='purple'>@@row</font> "
       "<font color='purple'>@@row</font>x <font color='magenta'>@@error</font>1 @<font color='magenta'>@@error</font> y"},
      {"if @@ERROR<>0 end end", "if <font color='magenta'>@@ERROR</font>&lt;&gt;0 <font color='blue'>end</font> end"},
      {"x end", "x end"},
      {"x RDB$DATABASE.x database y",
       "x <font color='green'>RDB$<font color='blue'>DATABASE</font></font>.x <font color='blue'>database</font> y"},
      {"select 'select' select -- select\nselect",
       "<font color='blue'>select</font> <font color='red'>'select'</font> <font color='blue'>select</font> "
       "<font color='teal'>-- select</font> <br/>select"},
      {"exec sp_who exec [sp_who] x",
       "<font color='blue'>exec</font> <font color='purple'><font color='purple'>sp_who</font></font> "
       "<font color='blue'>exec</font> <font color='black'>[sp_who]</font> x"},
  };
  for (const Case& c : cases) EXPECT_EQ(Html(c.source, &names), c.html) << c.source;
}

// Words are passed over by their length and first letter before they are
// looked up: keywords of one letter, of the longest lengths and in any
// case are still found, and near misses are not.
TEST_F(SourceColouringTest, KeywordsOfEveryLengthAndCaseAreFound) {
  ColorTable(ColorTableKind::Keywords)
      .SetAttributeString(T("SELECT=blue\r\nX=red\r\nA_KEYWORD_OF_FORTY_CHARACTERS_AND_MORE_XX=green\r\n"
                            "A_KEYWORD_OF_THIRTY_ONE_CHARS_X=navy\r\n"));
  struct Case {
    std::string source;
    std::string html;
  };
  const Case cases[] = {
      {"y x z", "y <font color='red'>x</font> z"},
      {"y xx z", "y xx z"},
      {"y SeLeCt z", "y <font color='blue'>SeLeCt</font> z"},
      {"y selects z", "y selects z"},
      {"y a_keyword_of_forty_characters_and_more_xx z",
       "y <font color='green'>a_keyword_of_forty_characters_and_more_xx</font> z"},
      {"y a_keyword_of_forty_characters_and_more_xy z", "y a_keyword_of_forty_characters_and_more_xy z"},
      {"y a_keyword_of_thirty_one_chars_x z", "y <font color='navy'>a_keyword_of_thirty_one_chars_x</font> z"},
      {"y a_keyword_of_thirty_one_chars_xx z", "y a_keyword_of_thirty_one_chars_xx z"},
  };
  for (const Case& c : cases) EXPECT_EQ(Html(c.source), c.html) << c.source;
}

// The set options and system objects apply only to a source that holds
// "set" followed by white space, or "sys", at the start of a word anywhere
// (a comment too), in any case.
TEST_F(SourceColouringTest, SetAndSysTablesOnlyWhereTheWordsBegin) {
  ColorTable(ColorTableKind::SetOptions).SetAttributeString(T("NOCOUNT=maroon\r\n"));
  ColorTable(ColorTableKind::SystemObjects).SetAttributeString(T("tables=green\r\n"));
  struct Case {
    std::string source;
    std::string html;
  };
  const Case cases[] = {
      {"set\tnocount on", "set\t<font color='maroon'>nocount</font> on"},
      {"SET\r\nnocount on", "SET <br/><font color='maroon'>nocount</font> on"},
      {"@set nocount on", "@set <font color='maroon'>nocount</font> on"},
      {"offset nocount on", "offset nocount on"},
      {"set_x nocount on", "set_x nocount on"},
      {"x nocount set", "x nocount set"},
      {"from tables x", "from tables x"},
      {"from tables x, SYSNAME y", "from <font color='green'>tables</font> x, SYSNAME y"},
      {"from tables x, mysys y", "from tables x, mysys y"},
      {"from tables x -- sys\n", "from <font color='green'>tables</font> x <font color='teal'>-- sys</font> <br/>"},
  };
  for (const Case& c : cases) EXPECT_EQ(Html(c.source), c.html) << c.source;
}

// Masks of the reader next to coloured keywords and at the trimmed ends
// are undone whole: a tag never splits the masked "--".
TEST_F(SourceColouringTest, MasksBesideKeywordsAreUndone) {
  const Text dash(2, platform::Placeholder(8));
  const Text quote(1, platform::Placeholder(5));
  struct Case {
    Text source;
    std::string html;
  };
  const Case cases[] = {
      {T("x ") + dash + T("select") + dash + T(" y"), "x --<font color='blue'>select</font>-- y"},
      {T("x ") + quote + T("select") + quote + T(" y"), "x '<font color='blue'>select</font>' y"},
      {T("  select x ") + dash + T("  "), "<font color='blue'>select</font> x --"},
  };
  for (const Case& c : cases) {
    Text html = ColorCodeSource(c.source, nullptr, false);
    SectionSQLCode(html, false);
    EXPECT_EQ(ToUtf8(html), c.html) << c.html;
  }
}

TEST(SectionSQLCodeTest, EscapesBlanksLineBreaksAndWrapper) {
  struct Case {
    std::string text;
    bool wrapper;
    std::string html;
  };
  const Case cases[] = {
      {"a<b", false, "a&lt;b"},
      {"a\r\nb", false, "a <br/>b"},
      {"x = '&lt;' & y", false, "x = '&amp;lt;' &amp; y"},
      {"a  b   c", false, "a&nbsp; b&nbsp;&nbsp; c"},
      {"a    b     c       d", false, "a&nbsp; &nbsp; b&nbsp; &nbsp;&nbsp; c&nbsp; &nbsp; &nbsp;&nbsp; d"},
      {"a \r\n b  ", false, "a  <br/> b&nbsp; "},
      {"a", true, "<table border=\"0\" summary=''><tr><td class='clsSource'> a</td></tr></table>"},
  };
  for (const Case& c : cases) {
    Text text = T(c.text);
    SectionSQLCode(text, c.wrapper);
    EXPECT_EQ(ToUtf8(text), c.html) << c.text;
  }
}

// With leading blanks kept, every blank that follows a line-break tag in
// the HTML becomes "&nbsp;": after a line feed, between two line feeds, and
// after a tag that generated-markup placeholders spell.
TEST(SectionSQLCodeTest, LeadingBlanksKeptAfterEveryLineBreak) {
  const Text tagBreak = Text(1, platform::Placeholder(210)) + T("br/") + Text(1, platform::Placeholder(211));
  const Text blank(1, platform::Placeholder(212));
  struct Case {
    Text text;
    bool wrapper;
    std::string html;
  };
  const Case cases[] = {
      {T("a\n b\n  c\n   d"), false, "a <br/>&nbsp;b <br/>&nbsp; c <br/>&nbsp;&nbsp; d"},
      {T("a\n\n\nb"), false, "a <br/>&nbsp;<br/>&nbsp;<br/>b"},
      {T("a\r\n\r\n b \r"), false, "a <br/>&nbsp;<br/>&nbsp;b "},
      {T("a\n\r b"), false, "a <br/>&nbsp;b"},
      {T("\n x"), true, "<table border=\"0\" summary=''><tr><td class='clsSource'>  <br/>&nbsp;x</td></tr></table>"},
      {tagBreak + T(" x") + tagBreak + blank + T("y"), false, "<br/>&nbsp;x<br/>&nbsp;y"},
      {T("<br/> x"), false, "&lt;br/&gt; x"},
  };
  for (const Case& c : cases) {
    Text kept = c.text;
    SectionSQLCode(kept, c.wrapper, LeadingBlanks::Kept);
    EXPECT_EQ(ToUtf8(kept), c.html) << c.html;
    // The same as writing the HTML first and replacing afterwards.
    Text written = c.text;
    SectionSQLCode(written, c.wrapper);
    EXPECT_EQ(kept, platform::ReplaceAll(written, U"<br/> ", U"<br/>&nbsp;")) << c.html;
  }
}

// The HTML of text given in pieces is the HTML of the whole text, encoded:
// runs of blanks, a CR LF and the blank after a line break may fall on
// either side of a cut, and long text crosses the writer's blocks.
TEST(SectionSQLCodeTest, PiecesGiveTheHtmlOfTheWholeText) {
  const Text tagBreak = Text(1, platform::Placeholder(210)) + T("br/") + Text(1, platform::Placeholder(211));
  Text longText;
  for (int i = 0; i < 9000; ++i) longText += T("sélect  ∑ <a>\r\n  ") + tagBreak + T(" 𝔘 & x");
  const Text texts[] = {T(""),
                        T("a"),
                        T("a  b   c\r\n   d"),
                        T("a\n\n\n b\r\n\r\n  c \r"),
                        tagBreak + T(" x") + tagBreak + Text(1, platform::Placeholder(212)) + T("y"),
                        T("Zoë <ünï> &amp; 𝔘  \n  ∑"),
                        longText};
  for (const Text& text : texts) {
    for (const bool wrapper : {false, true}) {
      for (const LeadingBlanks leading : {LeadingBlanks::AsWritten, LeadingBlanks::Kept}) {
        Text whole = text;
        SectionSQLCode(whole, wrapper, leading);
        const std::string expected = ToUtf8(whole);
        // Cut into two at every place of a short text, into uneven pieces
        // of a long one.
        const size_t step = text.size() > 100 ? text.size() / 5 + 1 : 1;
        for (size_t cut = 0; cut <= text.size(); cut += step) {
          SQLCodeHtml html(wrapper, leading);
          const platform::TextView view = text;
          html.Add(view.substr(0, cut));
          for (size_t at = cut; at < text.size(); at += 1 + at % 7) html.Add(view.substr(at, 1 + at % 7));
          ASSERT_EQ(html.Finish(), expected) << "cut " << cut << " of " << ToUtf8(text).substr(0, 40);
        }
      }
    }
  }
}

}  // namespace
}  // namespace fendrake
