/*
 * Writes the two kinds of page that accompany an object page, the example page (_EX.html) and the
 * source page (_src.html), and checks them in modern and classic form. The fixture installs a tiny
 * template whose bars separate the placeholders, so an expected text shows what each one was
 * replaced with. Source pages come from WriteSourceCode or WriteSharedSourceCode; the latter
 * returns shared text, and SharesWith tells whether HTML kept in the run's memo was reused. The
 * colour tables lie outside the generator and outlive a test, so tests that depend on them reset
 * them before use. The last test repeats the writes with the installed templates.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/run/pages/ExamplePage.h"
#include "engine/run/RunContext.h"
#include "engine/run/output/SourceHtmlMemo.h"
#include "engine/run/pages/SourcePage.h"
#include "engine/support/ColorTables.h"
#include "engine/support/Placeholders.h"
#include "fendrake/HTMLGenerator.h"
#include "platform/Paths.h"
#include "tests/ScratchFolder.h"
#include "tests/engine/run/GeneratorFixture.h"

namespace fendrake {
namespace {

using platform::T;
using platform::Text;

bool Contains(const Text& text, const char* part) { return text.find(T(part)) != Text::npos; }

// Two bars in a row in an expected text mean that the placeholder between them was replaced with
// nothing.
constexpr char kSideTemplate[] =
    "<title>##spTemplateTitle</title>|##TemplateHeader|##TopMenu|##divOutputType|<h1>##spTemplate</h1>|"
    "##TemplateDesc|##TemplateLinks|##TemplateCopy|##StyleSheet";

class SidePagesTest : public GeneratorTest {
 protected:
  // The templates are set by hand, so these tests need neither the installation files nor a
  // successful start of the generator.
  void SetUp() override {
    GeneratorTest::SetUp();
    generator_ = NewGenerator();
    RunContext& run = generator_->Context();
    run.Settings.DestinationPath = platform::PathText(out_.Path());
    run.Settings.HTMLOutput = true;
    run.Templates.Example = T(kSideTemplate);
    run.Templates.Source = T(kSideTemplate);
    run.Copyright = T("(c)");
  }
  HTMLGenerator& G() { return *generator_; }
  // A missing page reads as a text that none of the expected fragments match, so a test fails on
  // the check instead of on the read.
  Text Page(const char* name) const { return platform::ReadTextFile(out_ / name).value_or(T("<none>")); }
  bool Exists(const char* name) const { return std::filesystem::exists(out_ / name); }

  // A request for an object with page key 1_12 and icon 7, values that the contents entries have
  // to repeat. An empty page name asks for the HTML alone.
  SourcePageRequest Request(const char* source, const char* pageName) {
    SourcePageRequest request;
    request.Source = T(source);
    request.EMSource = T("EXEC sp_addextendedproperty 'x'");
    request.Name = T("usp_load");
    request.PageName = T(pageName);
    request.ObjectType = 1;
    request.SectionText = T("Stored procedures");
    request.PageKey = T("1_12");
    request.IconIndex = 7;
    return request;
  }

  // Declared before the generator and therefore destroyed after it, so the folder outlives the
  // object that writes into it.
  ScratchFolder out_{"side-pages"};
  std::unique_ptr<HTMLGenerator> generator_;
};

// The writer returns the link that the object page will show, while the page itself goes to the
// folder. The name is escaped in the title and the heading, and the line break in the description
// turns into a break tag.
TEST_F(SidePagesTest, ExamplePageOfAModernPage) {
  const Text link = WriteExample(G(), T("usp_<x>"), T(""), T("1_12.html"), T("<pre>EXEC usp_x</pre>"), T("One\r\ntwo"));
  EXPECT_EQ(link, T("<a class=\"clsSectionLink\" href=\"1_12.html_EX.html\">Example</a>"));
  const Text page = Page("1_12.html_EX.html");
  EXPECT_TRUE(Contains(page, "<title>usp_&lt;x&gt; - Example</title>| <table class='stdBanner'"));
  EXPECT_TRUE(Contains(page,
                       "| <a class=\"clsSectionLink\" href=\"1_12.html\">Summary listing</a> &nbsp; &nbsp; "
                       "&nbsp; <span id='divHTMLContent'"));
  EXPECT_TRUE(Contains(page,
                       "||<h1>usp_&lt;x&gt; - Example</h1>|One<br/>two<br/><br/><hr/><br/><pre>EXEC "
                       "usp_x</pre> ||(c)|stylesheet.css"));
  // The run remembers the object under its unescaped name, with the page name cut to the key:
  // 1_12.html becomes 1_12.
  EXPECT_EQ(G().Context().ExamplePages->Item(T("usp_<x>"))->Value, T("1_12"));
}

// In classic form the result is a menu parameter instead of an anchor, and the page carries a menu
// control that leads back to the object page.
TEST_F(SidePagesTest, ClassicExamplePageLeadsBackToTheObjectPage) {
  G().Settings().ClassicOutput = true;
  EXPECT_EQ(WriteExample(G(), T("usp_x"), T(""), T("1_12.html"), T("ex"), T("")),
            T("<PARAM NAME=\"Item1\" VALUE=\"usp_x;1_12.html_EX.html\">"));
  const Text page = Page("1_12.html_EX.html");
  EXPECT_TRUE(Contains(page,
                       "ID=\"##spTemplate_AT\" VIEWASTEXT>  <PARAM NAME=\"Command\" value=\"Related Topics, "
                       "MENU\">  <PARAM NAME=\"Text\" VALUE=\"Text:Applies to\"> <PARAM NAME=\"Item1\" "
                       "VALUE=\"usp_x;1_12.html\"> <PARAM NAME=\"Font\" VALUE=\"Helvetica,8,,Blue,PLAIN\"> "
                       "<span class=\"clsMenuLinks\"><span class=\"clsMenuHeader\">Applies to:</span> <a "
                       "class=\"clsSectionLink\" href=\"1_12.html\">usp_x</a></span> "
                       "</OBJECT> &nbsp;&nbsp;&nbsp;|<div id=\"divClassic\"></div>|"));
  // The classic page has no banner: nothing stands between the two bars where the modern page
  // shows one.
  EXPECT_TRUE(Contains(page, "<title>usp_x - Example</title>||"));
}

// Both calls return an empty text, so a caller has no link to show for a page that was not
// written.
TEST_F(SidePagesTest, NoNameOrNoExampleWritesNothing) {
  EXPECT_EQ(WriteExample(G(), T(""), T(""), T("1_12.html"), T("ex"), T("")), T(""));
  EXPECT_EQ(WriteExample(G(), T("usp_x"), T(""), T("1_12.html"), T(""), T("")), T(""));
  EXPECT_FALSE(Exists("1_12.html_EX.html"));
}

TEST_F(SidePagesTest, PlainSourcePageWithItsContentsEntries) {
  SourcePageRequest request = Request("SELECT 'a<b' --x", "1_12.html");
  // The mask character must come out as an ordinary quote, which is the one after --x in the
  // expected HTML.
  request.Source += Text(1, kCode5);  // a masked quote
  const Text html = WriteSourceCode(G(), request);
  // The second source follows the first after a line break, and the less-than sign is escaped. The
  // returned HTML is also what the page has to contain.
  EXPECT_EQ(html, T("<table border=\"0\" summary=''><tr><td class='clsSource'> SELECT 'a&lt;b' --x' <br/>EXEC "
                    "sp_addextendedproperty 'x'</td></tr></table>"));
  const Text page = Page("1_12.html_src.html");
  EXPECT_TRUE(Contains(page, "<title>usp_load - Source code</title>| <table class='stdBanner'"));
  EXPECT_TRUE(Contains(page, "<h1>usp_load</h1>||"));
  EXPECT_NE(page.find(html), Text::npos);
  auto& groups = *G().Context().Model.StandardGroupData;
  // The page is filed twice, under the section and under the source code group, so that the
  // contents can lead to it from either side.
  for (const char* group : {"Stored procedures__Source code", "Source code__Stored procedures"}) {
    const auto entry = groups.Item(T(group))->Find(T("usp_load"));
    ASSERT_TRUE(entry) << group;
    EXPECT_EQ(platform::FromUtf8(entry->Value()), T("1_12.html_src.html"));
    EXPECT_EQ(platform::FromUtf8(entry->IndexKey()), T("1_12"));
    EXPECT_EQ(entry->IconIndex, 7);
    EXPECT_EQ(entry->ObjectType, 1);
  }
}

// Indentation shows as written: a single leading blank, a run of blanks
// and a tab (as SpaceCount blanks), in the plain and the coloured form.
TEST_F(SidePagesTest, LeadingWhitespaceStaysVisible) {
  // With four blanks to a tab, the tab before "and" becomes four visible positions: a non-breaking
  // and a plain blank, twice. Three blanks become two non-breaking ones and a plain one, and a
  // single blank becomes one non-breaking blank.
  G().SetSpaceCount(4);
  const char* source = "select 1\n from t\n   where a = 1\n\tand b = 2\n 'x'";
  const char* lines = "select 1 <br/>&nbsp;from t <br/>&nbsp;&nbsp; where a = 1 <br/>&nbsp; &nbsp; and b = 2 <br/>&nbsp;";
  // No page name is given, since the returned HTML is all this test looks at.
  SourcePageRequest plain = Request(source, "");
  const Text html = WriteSourceCode(G(), plain);
  EXPECT_TRUE(Contains(html, (std::string(lines) + "'x'").c_str())) << platform::ToUtf8(html);
  ResetColorTables();
  G().SetColorize(true);
  SourcePageRequest coloured = Request(source, "");
  const Text colouredHtml = WriteSourceCode(G(), coloured);
  // The colour of the string comes from the default tables, which is why they are reset before
  // colouring is switched on. The rest of the text has to match the plain form exactly.
  EXPECT_TRUE(Contains(colouredHtml, (std::string(lines) + "<font color='red'>'x'</font>").c_str()))
      << platform::ToUtf8(colouredHtml);
  EXPECT_FALSE(Contains(colouredHtml, "\t"));
}

// The identifier of the menu control starts with the same characters as the name placeholder.
// Filling that placeholder must leave the control alone, or its identifier would contain the name
// of the object.
TEST_F(SidePagesTest, ClassicSourcePageKeepsItsControlIdentifier) {
  G().Settings().ClassicOutput = true;
  SourcePageRequest request = Request("select 1", "1_12.html");
  WriteSourceCode(G(), request);
  const Text page = Page("1_12.html_src.html");
  EXPECT_TRUE(Contains(page,
                       "ID=\"##spTemplate_AT\" VIEWASTEXT>  <PARAM NAME=\"Command\" value=\"Related Topics, "
                       "MENU\">  <PARAM NAME=\"Text\" VALUE=\"Text:Summary listing\"> <PARAM NAME=\"Item1\" "
                       "VALUE=\"Summary;1_12.html\">"));
  EXPECT_TRUE(Contains(page, "href=\"1_12.html\">Summary</a></span> </OBJECT> &nbsp;&nbsp;&nbsp;|"));
  EXPECT_TRUE(Contains(page, "|<div id=\"divClassic\"></div>|<h1>usp_load - Source code</h1>|"));
}

// Without a page there is nothing to file, so the contents groups are not even created.
TEST_F(SidePagesTest, WithoutAPageNameOnlyTheHtml) {
  SourcePageRequest request = Request("select 1", "");
  EXPECT_TRUE(Contains(WriteSourceCode(G(), request), "select 1"));
  EXPECT_TRUE(std::filesystem::is_empty(out_.Path()));
  EXPECT_EQ(G().Context().Model.StandardGroupData, nullptr);
}

TEST_F(SidePagesTest, ColouredSource) {
  ResetColorTables();
  G().SetColorize(true);
  SourcePageRequest request = Request("select 1 /* note */", "1_12.html");
  const Text html = WriteSourceCode(G(), request);
  EXPECT_TRUE(Contains(html, "<font")) << platform::ToUtf8(html);
  // Escaping has to come before colouring; the other way round, the font tags would show up as
  // text on the page.
  EXPECT_FALSE(Contains(html, "&lt;font"));
}

// The temporary tables and table expressions of a long procedure all show
// its source: it is coloured once, unless a called procedure or the run's
// style changes the colours.
TEST_F(SidePagesTest, OneSourceIsColouredOnceUnlessItsColoursDiffer) {
  ResetColorTables();
  // Gives one called procedure a colour of its own, so that a list of calls can change the HTML.
  ColorTable(ColorTableKind::Procedures).SetAttributeString(T("sp_executesql=darkred"));
  G().SetColorize(true);
  const char* source = "exec sp_executesql N'select 1' -- note";
  Attributes coloured;
  coloured.Add(T("sp_executesql"), T(""));
  // This name does not occur in the source, so colouring with this list gives the same HTML as
  // colouring with none.
  Attributes uncoloured;
  uncoloured.Add(T("[dbo].[usp_other]"), T(""));
  SourcePageRequest first = Request(source, "2_1_1_12.html");
  const platform::SharedText html = WriteSharedSourceCode(G(), first);
  SourcePageRequest again = Request(source, "2_2_1_12.html");
  again.Execs = &uncoloured;
  // Sharing is decided by what the colours would be, not by whether a list of calls was passed.
  EXPECT_TRUE(WriteSharedSourceCode(G(), again).SharesWith(html));
  SourcePageRequest owner = Request(source, "1_12.html");
  owner.Execs = &coloured;
  const platform::SharedText ownerHtml = WriteSharedSourceCode(G(), owner);
  // Here the called procedure is in the list and in the source, so the owner needs HTML that
  // differs from the first.
  EXPECT_FALSE(ownerHtml.SharesWith(html));
  EXPECT_NE(ownerHtml.text(), html.text());
  // The second source is part of the HTML. With it cleared, the earlier result no longer fits
  // although the main source is equal.
  SourcePageRequest otherEm = Request(source, "2_3_1_12.html");
  otherEm.EMSource.clear();
  EXPECT_FALSE(WriteSharedSourceCode(G(), otherEm).SharesWith(html));
  // The memo still holds coloured HTML for this source at this point, and it must not be handed
  // out once colouring is off.
  G().SetColorize(false);
  SourcePageRequest plain = Request(source, "2_4_1_12.html");
  EXPECT_FALSE(Contains(WriteSharedSourceCode(G(), plain).text(), "<font"));
  // Each page carries the HTML it was given, whatever it shares.
  EXPECT_TRUE(Contains(Page("2_2_1_12.html_src.html"), "sp_executesql"));
  // The comparison starts at the heading, because the parts before it contain links that differ
  // with the page name.
  EXPECT_EQ(Page("2_1_1_12.html_src.html").substr(Page("2_1_1_12.html_src.html").find(U"|<h1>")),
            Page("2_2_1_12.html_src.html").substr(Page("2_2_1_12.html_src.html").find(U"|<h1>")));
  EXPECT_TRUE(Contains(Page("1_12.html_src.html"), "darkred"));
  ResetColorTables();
}

// An owner's page colours its called procedures; its local objects show
// the same source without them. In either order one colouring serves both:
// each page is what a colouring of its own gives, and the later one reuses
// the earlier (the owner's HTML itself, or the locals' HTML once cut).
TEST_F(SidePagesTest, AnOwnerAndItsLocalObjectsShareOneColouring) {
  ResetColorTables();
  ColorTable(ColorTableKind::Keywords).SetAttributeString(T("SELECT=blue\r\nEXEC=blue"));
  ColorTable(ColorTableKind::Procedures).SetAttributeString(T("sp_executesql=darkred\r\nsp_who=purple"));
  G().SetColorize(true);
  Attributes calls;
  // One call is listed plainly and one in brackets; both have to match the bare names in the
  // source.
  calls.Add(T("sp_executesql"), T(""));
  calls.Add(T("[sp_who]"), T(""));
  struct Case {
    const char* source;
    bool shared;  // the called names are not the only keywords
  };
  const Case cases[] = {
      {"select 1\nexec sp_executesql N'x' -- sp_who\n  exec  sp_who\n\tsp_who sp_who;", true},
      {"\n sp_who\n sp_executesql\n", false},
  };
  for (const Case& c : cases) {
    // Starts with an empty memo, so the result comes from a colouring of its own. These texts are
    // the reference for both orders below.
    const auto fresh = [&](const Attributes* execs) {
      G().Context().SourceHtml = SourceHtmlMemo();
      SourcePageRequest alone = Request(c.source, "");
      alone.Execs = execs;
      return WriteSharedSourceCode(G(), alone).text();
    };
    const Text ownerAlone = fresh(&calls);
    const Text localAlone = fresh(nullptr);
    // If the two were equal, the comparisons below could not tell an owner's HTML from a local
    // object's.
    ASSERT_NE(ownerAlone, localAlone) << c.source;
    for (const bool ownerFirst : {true, false}) {
      // The memo is emptied for each order, so that the first write of a round really is the first
      // colouring.
      G().Context().SourceHtml = SourceHtmlMemo();
      auto shared = std::make_shared<const Text>(T(c.source));
      SourcePageRequest owner = Request(c.source, "1_12.html");
      owner.Execs = &calls;
      // The local request leaves its own source and calls empty. It points to the shared text and
      // names the owner's calls, which lets one colouring serve both without giving the local page
      // their colours.
      const auto local = [&](const char* page) {
        SourcePageRequest request = Request("", page);
        request.SharedSource = shared;
        request.OwnerExecs = &calls;
        return WriteSharedSourceCode(G(), request);
      };
      platform::SharedText ownerHtml;
      platform::SharedText localHtml;
      if (ownerFirst) ownerHtml = WriteSharedSourceCode(G(), owner);
      localHtml = local("2_1_1_12.html");
      if (!ownerFirst) ownerHtml = WriteSharedSourceCode(G(), owner);
      EXPECT_EQ(ownerHtml.text(), ownerAlone) << c.source << ownerFirst;
      EXPECT_EQ(localHtml.text(), localAlone) << c.source << ownerFirst;
      // A second local object gets the very same text, whichever of the two was written first.
      EXPECT_TRUE(local("2_2_1_12.html").SharesWith(localHtml)) << c.source << ownerFirst;
      // With the local object first, the owner's HTML is derived from an earlier colouring, and a
      // repeated request shows whether it was kept. It is for the first source; for the second,
      // the repeat gets a text of its own.
      if (!ownerFirst) {
        SourcePageRequest again = Request(c.source, "1_12.html");
        again.Execs = &calls;
        EXPECT_EQ(WriteSharedSourceCode(G(), again).SharesWith(ownerHtml), c.shared) << c.source;
      }
    }
  }
  ResetColorTables();
}

// A local object shows its owner's source where the owner keeps it: the
// page is the one its own copy would give, the memo knows that very text
// without reading it, and an equal text of the owner's own still finds the
// HTML, while a changed one does not.
TEST_F(SidePagesTest, ASharedSourceIsShownWhereItIsKept) {
  ResetColorTables();
  for (const bool colour : {false, true}) {
    G().SetColorize(colour);
    G().Context().SourceHtml = SourceHtmlMemo();
    const char* source = "select a\tfrom t -- note";
    // The page as an object with a copy of its own would get it, used as the reference for the
    // shared form.
    SourcePageRequest own = Request(source, "1_12.html");
    const platform::SharedText ownHtml = WriteSharedSourceCode(G(), own);
    // Emptied again, otherwise the shared source could be answered with the reference HTML and the
    // comparison would prove nothing.
    G().Context().SourceHtml = SourceHtmlMemo();
    auto shared = std::make_shared<const Text>(T(source));
    SourcePageRequest local = Request("", "2_1_1_12.html");
    local.SharedSource = shared;
    const platform::SharedText html = WriteSharedSourceCode(G(), local);
    EXPECT_EQ(html.text(), ownHtml.text()) << colour;
    EXPECT_TRUE(local.Source.empty()) << "the shared source is not copied into the request";
    SourcePageRequest next = Request("", "2_2_1_12.html");
    next.SharedSource = shared;
    // The same pointer as before, so the memo can recognise the text by identity.
    EXPECT_TRUE(WriteSharedSourceCode(G(), next).SharesWith(html)) << colour;
    SourcePageRequest owner = Request(source, "1_12.html");
    // This request holds a separate copy with equal contents, so here the contents have to be what
    // matches.
    EXPECT_TRUE(WriteSharedSourceCode(G(), owner).SharesWith(html)) << colour;
    SourcePageRequest changed = Request("select b\tfrom t -- note", "1_13.html");
    // One letter differs from the kept source, a for b, and the length is the same, so a match on
    // length alone would be caught.
    EXPECT_FALSE(WriteSharedSourceCode(G(), changed).SharesWith(html)) << colour;
    const Text page = Page("2_2_1_12.html_src.html");
    EXPECT_EQ(page.substr(page.find(U"|<h1>")), Page("1_12.html_src.html").substr(Page("1_12.html_src.html").find(U"|<h1>")));
  }
  ResetColorTables();
}

// The target folder does not exist, so both writers fail on storing the page. Each puts its own
// name in front of the error, which tells a caller which step failed.
TEST_F(SidePagesTest, AFailingPageRaisesWithThePrefix) {
  G().Settings().DestinationPath = platform::PathText(out_.Path() / "missing");
  SourcePageRequest request = Request("select 1", "1_12.html");
  try {
    WriteSourceCode(G(), request);
    FAIL() << "no error";
  } catch (const platform::EngineError& error) {
    EXPECT_EQ(error.Description().rfind(T("HTMLGenerator::WriteSourceCode::The page ["), 0), 0u);
  }
  try {
    WriteExample(G(), T("x"), T(""), T("1_1.html"), T("ex"), T(""));
    FAIL() << "no error";
  } catch (const platform::EngineError& error) {
    EXPECT_EQ(error.Description().rfind(T("HTMLGenerator::WriteExample::"), 0), 0u);
  }
}

}  // namespace
}  // namespace fendrake

namespace fendrake {
namespace {

// The installed templates: a side page shows no placeholder.
TEST_F(GeneratorTest, SidePagesFromTheInstalledTemplatesLeaveNoPlaceholder) {
  UseInstallationCopy();
  auto generator = NewGenerator();
  ASSERT_TRUE(generator->InitOK());
  ScratchFolder out("side-installed");
  generator->Settings().DestinationPath = platform::PathText(out.Path());
  generator->Settings().HTMLOutput = true;
  // Both rounds write the same two file names, so the classic pages replace the modern ones; each
  // pair is checked before the next round starts.
  for (bool classic : {false, true}) {
    generator->Settings().ClassicOutput = classic;
    WriteExample(*generator, T("usp_x"), T(""), T("1_1.html"), T("EXEC usp_x"), T("d"));
    SourcePageRequest request;
    request.Source = T("create procedure usp_x as select 1");
    request.Name = T("usp_x");
    request.PageName = T("1_1.html");
    request.SectionText = T("Stored procedures");
    WriteSourceCode(*generator, request);
    for (const char* name : {"1_1.html_EX.html", "1_1.html_src.html"}) {
      // The fallback contains the placeholder mark itself, so a page that was not written fails
      // the check below instead of passing as empty.
      const Text page = platform::ReadTextFile(out / name).value_or(T("##missing"));
      // The classic menus carry the control identifier "##spTemplate_AT".
      const Text rest = platform::ReplaceAll(page, T("\"##spTemplate_AT\""), T(""));
      EXPECT_EQ(rest.find(T("##")), Text::npos) << name << (classic ? " classic: " : ": ") << platform::ToUtf8(rest);
    }
  }
}

}  // namespace
}  // namespace fendrake
