/*
 * Checks the parts that frame a generated page: header, toolbar, classic and modern menus,
 * notices, and the final fill and write. Each test changes the settings or context of a fresh
 * generator and passes it to free functions, which return text or record fills in a
 * PagePlaceholders. Recorded fills show only once Apply runs them over a template, or once
 * FinishObjectPage writes the page into the scratch folder. Expected markup is compared literally,
 * down to blanks and quote style.
 */
#include <gtest/gtest.h>

#include "engine/run/pages/PageFrame.h"
#include "engine/run/RunContext.h"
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

class PageFrameTest : public GeneratorTest {
 protected:
  void SetUp() override {
    // The base fixture is set up before NewGenerator is called and the settings are touched.
    GeneratorTest::SetUp();
    generator_ = NewGenerator();
    generator_->Settings().DestinationPath = platform::PathText(out_.Path());
    // The ampersand lets the banner test see the project name escaped, as "Sales &amp; Co".
    generator_->Settings().ProjectName = T("Sales & Co");
  }
  HTMLGenerator& G() { return *generator_; }

  // The template fill of the menu alone.
  Text Menu(const PageMenu& menu) {
    // Starting from empty fills means the result shows nothing but what GenerateMenu recorded.
    PagePlaceholders fills;
    GenerateMenu(G(), fills, menu);
    // The brackets keep the fills apart, so an empty one shows as "[]". The lower-case ##topmenu
    // stays as it is in the expected results: the menu's placeholder is matched by case.
    return fills.Apply(T("[##TopMenu][##BottomMenu][##divOutputType][##topmenu]"));
  }

  // Declared before the generator, so it is destroyed after it and the folder outlives its user.
  ScratchFolder out_{"page-frame"};
  std::unique_ptr<HTMLGenerator> generator_;
};

TEST_F(PageFrameTest, PageHeaderIsTheAuthorsOrTheModernBanner) {
  // The author's header comes back as given, markup included; only the generated banner is
  // escaped.
  EXPECT_EQ(BuildPageHeader(G(), T("<b>mine</b>"), T("Stored procedures")), T("<b>mine</b>"));
  // The section name appears twice, in the summary attribute and in a cell. The attribute is in
  // single quotes, so an unescaped apostrophe would end it early.
  EXPECT_EQ(BuildPageHeader(G(), T(""), T("Sales's <procs>")),
            T(" <table class='stdBanner' cellspacing='0' summary='Sales&#39;s &lt;procs&gt;'> <tr> <td "
              "class='section'>Sales&#39;s &lt;procs&gt;</td> <td class='product'>Sales &amp; Co</td> </tr> </table>"));
  // Classic output has no banner of its own: without an author's header the result is empty.
  G().Settings().ClassicOutput = true;
  EXPECT_EQ(BuildPageHeader(G(), T(""), T("Stored procedures")), T(""));
  EXPECT_EQ(BuildPageHeader(G(), T("<b>mine</b>"), T("Stored procedures")), T("<b>mine</b>"));
}

TEST_F(PageFrameTest, ToolbarSpacerOnlyAfterAMenu) {
  const Text bare = PageToolbar(G(), 0);
  // rfind from position 0 can match only at the start, so this is a starts-with check.
  EXPECT_EQ(bare.rfind(T("<span id='divHTMLContent' class='hidden'>"), 0), 0u);
  EXPECT_TRUE(Contains(bare,
                       "</a>  &nbsp; &nbsp; <a class=\"clsSectionLink\" href='javascript:void(0);' "
                       "onclick='syncContent(); return true;' id='anSync'>"));
  // A nonzero second argument puts three non-breaking spaces in front and leaves the rest of the
  // toolbar unchanged.
  EXPECT_EQ(PageToolbar(G(), 5), T("&nbsp; &nbsp; &nbsp; ") + bare);
}

TEST_F(PageFrameTest, ClassicMenuColoursAndIdentifiers) {
  G().Settings().ClassicOutput = true;
  G().Settings().IncludeSource = true;
  // The braces give the object's name, its see-also, example and applies-to lists, the page's file
  // name, and whether the page has source.
  const Text empty = Menu({T("usp_a"), {}, {}, {}, T("1_12.html"), false});
  EXPECT_TRUE(Contains(empty, "ID=\"usp_a_SA\" VIEWASTEXT>  <PARAM NAME=\"Command\" value=\"Related Topics,Menu\"> "));
  // A control without items is still written, but in grey; blue marks one that has something to
  // open.
  EXPECT_TRUE(Contains(empty,
                       "<PARAM NAME=\"Text\" VALUE=\"Text:See also\">  <PARAM NAME=\"Font\" "
                       "VALUE=\"Helvetica,8,,#808080,PLAIN\">"));
  EXPECT_FALSE(Contains(empty, "Blue"));
  // IncludeSource is on here, yet the menu's own flag is false, so no source control appears.
  EXPECT_FALSE(Contains(empty, "_SRC"));
  // In classic mode the bottom menu stays empty and the output type is filled with the divClassic
  // element.
  EXPECT_TRUE(Contains(empty, "][][<div id=\"divClassic\"></div>][##topmenu]"));

  const Text full = Menu({T("usp_a"), {{T("b"), T("1_2.html")}}, {{T("usp_a"), T("1_12.html_EX.html")}},
                          {{T("Sales"), T("Sales_at.html")}}, T("1_12.html"), true});
  // An item joins caption and target with a semicolon: {b, 1_2.html} becomes "b;1_2.html".
  EXPECT_TRUE(Contains(full, "VALUE=\"b;1_2.html\"> <PARAM NAME=\"Font\" VALUE=\"Helvetica,8,,Blue,PLAIN\">"));
  EXPECT_TRUE(Contains(full, "ID=\"usp_a_EX\""));
  EXPECT_TRUE(Contains(full,
                       "<PARAM NAME=\"Item1\" VALUE=\"usp_a;1_12.html_EX.html\"> <PARAM NAME=\"Font\" "
                       "VALUE=\"Helvetica,8,,Blue,PLAIN\">"));
  EXPECT_TRUE(Contains(full, "ID=\"usp_a_AT\""));
  EXPECT_TRUE(Contains(full, "<PARAM NAME=\"Item1\" VALUE=\"Sales;Sales_at.html\">"));
  EXPECT_TRUE(Contains(full,
                       " </OBJECT> &nbsp;&nbsp;&nbsp; <OBJECT TYPE=\"application/x-oleobject\" "
                       "CLASSID=\"clsid:adb880a6-d8ff-11cf-9377-00aa003b7a11\" ID=\"usp_a_SRC\" VIEWASTEXT>"));
  // The source target is derived from the page's file name: 1_12.html plus "_src.html".
  EXPECT_TRUE(Contains(full, "<PARAM NAME=\"Item1\" VALUE=\"Source code;1_12.html_src.html\">"));
}

// A browser does not know the control and shows what the object holds:
// each control holds its items as links, and an empty one an empty span,
// so that no control is drawn as an empty box.
TEST_F(PageFrameTest, ClassicControlsHoldTheirItemsAsLinksForABrowser) {
  G().Settings().ClassicOutput = true;
  G().Settings().IncludeSource = true;
  const Text empty = Menu({T("usp_a"), {}, {}, {}, T("1_12.html"), false});
  EXPECT_TRUE(Contains(empty, "VALUE=\"Helvetica,8,,#808080,PLAIN\"> <span class=\"clsMenuLinks\"></span> </OBJECT>"));

  // Two see-also entries are needed to show the " | " between links, and "c&d" to show the
  // escaping of the caption.
  const Text full = Menu({T("usp_a"), {{T("b"), T("1_2.html")}, {T("c&d"), T("1_3.html")}}, {},
                          {{T("Sales Orders"), T("Sales Orders_at.html")}}, T("1_12.html"), true});
  EXPECT_TRUE(Contains(full,
                       "<span class=\"clsMenuLinks\"><span class=\"clsMenuHeader\">See also:</span> <a "
                       "class=\"clsSectionLink\" href=\"1_2.html\">b</a> | <a class=\"clsSectionLink\" "
                       "href=\"1_3.html\">c&amp;d</a></span> </OBJECT>"));
  // The blank is percent-encoded in the href but kept in the visible text.
  EXPECT_TRUE(Contains(full,
                       "<span class=\"clsMenuHeader\">Applies to:</span> <a class=\"clsSectionLink\" "
                       "href=\"Sales%20Orders_at.html\">Sales Orders</a></span> </OBJECT>"));
  // The source page's one item is named like the control.
  EXPECT_TRUE(Contains(full,
                       "<span class=\"clsMenuLinks\"><a class=\"clsSectionLink\" "
                       "href=\"1_12.html_src.html\">Source code</a></span> </OBJECT>"));
}

TEST_F(PageFrameTest, ClassicMenuNamesAreEscapedAndListsLeftAlone) {
  G().Settings().ClassicOutput = true;
  // A see-also entry that looks like a placeholder is not touched.
  const Text menu = Menu({T("a\"b"), {{T("##spTemplate"), T("1_2.html")}}, {}, {}, T("1_1.html"), false});
  // An unescaped quote in the name would end the ID attribute.
  EXPECT_TRUE(Contains(menu, "ID=\"a&quot;b_SA\""));
  EXPECT_TRUE(Contains(menu, "VALUE=\"##spTemplate;1_2.html\""));
  EXPECT_TRUE(Contains(menu, "href=\"1_2.html\">##spTemplate</a>"));
}

TEST_F(PageFrameTest, ModernMenu) {
  G().Settings().IncludeSource = true;
  // Taken while HTMLOutput is off; the comparison below expects the same text with it on.
  const Text toolbar = PageToolbar(G(), 0);
  // Nothing to show.
  EXPECT_EQ(Menu({T("p"), {}, {}, {}, T("1_1.html"), false}), T("[][][][##topmenu]"));
  // The toolbar alone, without its spacer.
  G().Settings().HTMLOutput = true;
  // HTMLOutput alone brings the toolbar into the top menu, even when there are no links.
  EXPECT_EQ(Menu({T("p"), {}, {}, {}, T("1_1.html"), false}), T("[") + toolbar + T("][][][##topmenu]"));
  G().Settings().HTMLOutput = false;
  // Example and source links go into the top menu; "Applies to" and then "See also" go into the
  // bottom one.
  EXPECT_EQ(Menu({T("p"), {{T("s"), T("1_2.html")}}, {{T("p"), T("1_1.html_EX.html")}},
                  {{T("Sales"), T("Sales_at.html")}, {T("Sales Orders"), T("Sales Orders_at.html")}},
                  T("1_1.html"), true}),
            T("[<a class=\"clsSectionLink\" href=\"1_1.html_EX.html\">Example</a>&nbsp; &nbsp; <a "
              "class=\"clsSectionLink\" href=\"1_1.html_src.html\">Source code</a> ][<p "
              "class='clsMenuHeader'>Applies to </p><blockquote class='clsObjectDescription'><a "
              "class=\"clsSectionLink\" href=\"Sales_at.html\">Sales</a>&nbsp;<font class=\"clsSectionLink\">| "
              "</font><a class=\"clsSectionLink\" href=\"Sales%20Orders_at.html\">Sales Orders</a></blockquote><p "
              "class='clsMenuHeader'>See also</p><blockquote class='clsObjectDescription'><a "
              "class=\"clsSectionLink\"  href=\"1_2.html\">s</a></blockquote>][][##topmenu]"));
  // No source link unless the run includes source.
  G().Settings().IncludeSource = false;
  // The counterpart of the classic case: the menu's flag is true but the setting is off, and both
  // are needed for a source link.
  EXPECT_EQ(Menu({T("p"), {}, {}, {}, T("1_1.html"), true}), T("[][][][##topmenu]"));
}

TEST_F(PageFrameTest, NoticesFollowTheirFlags) {
  PagePlaceholders on;
  ReplaceOverrideNotice(G(), on, true);
  ReplaceSourceLocation(G(), on, T("a&b.sql"), true);
  // Unlike ##topmenu, these two placeholders are filled whatever their case.
  const Text shown = on.Apply(T("##templateoverride|##TEMPLATEFILENAME"));
  EXPECT_TRUE(Contains(shown, "<font class='clsLabelDescription'>Note: Documentation was produced using overrides."));
  EXPECT_TRUE(Contains(shown, "a&amp;b.sql</font></p>"));
  PagePlaceholders off;
  ReplaceOverrideNotice(G(), off, false);
  ReplaceSourceLocation(G(), off, T("a.sql"), false);
  // A notice that is switched off is filled with empty text, so its placeholder does not remain in
  // the page.
  EXPECT_EQ(off.Apply(T("##TemplateOverride|##TemplateFilename")), T("|"));
}

TEST_F(PageFrameTest, FinishedPageIsFilledOnceUnmaskedAndWritten) {
  G().Settings().HTMLOutput = true;
  G().Settings().ShowSourceFilename = true;
  G().Context().FileName = T("procs.sql");
  G().Context().Copyright = T("(c) us");
  PagePlaceholders fills;
  // A description that mentions a placeholder and carries a parser mask.
  FillCommonPlaceholders(G(), fills,
                         {T("usp_<a>"), T("see ##TopMenu\r\nit") + Text(1, kCode5) + T("s"),
                          ObjectTypeText(G(), T("Procedure")), T(""), T("Stored procedures")});
  // ##spTemplate is also the start of ##spTemplateTitle. The longer name has to be matched whole,
  // or "Title" would be left behind the object's name.
  FinishObjectPage(
      G(),
      T("<title>##spTemplateTitle</title>##TemplateHeader##TopMenu<h1>##spTemplate</h1>##TemplateDesc"
        "##TemplateObjectType##TemplateOverride##TemplateFilename##TemplateCopy##StyleSheet##TemplateSyntax"),
      fills, {T("usp_<a>"), {}, {}, {}, T("1_12.html"), false}, false);
  const Text page = platform::ReadTextFile(out_ / "1_12.html").value();
  EXPECT_TRUE(Contains(page, "<title>usp_&lt;a&gt;</title> <table class='stdBanner'"));
  // The ##TopMenu inside the description survives although that placeholder has a fill: inserted
  // text is not scanned again. The line break becomes a br element and the mask kCode5 an
  // apostrophe.
  EXPECT_TRUE(Contains(page, "<h1>usp_&lt;a&gt;</h1>see ##TopMenu<br/>it's"));
  EXPECT_TRUE(Contains(page, "Procedure</font>"));
  // Nothing fills ##TemplateSyntax here, so it stays in the page.
  EXPECT_TRUE(Contains(page, "procs.sql</font></p>(c) usstylesheet.css##TemplateSyntax"));
}

TEST_F(PageFrameTest, SelfLinkFollowsTheRunsCaseRule) {
  // Set before the call, because SelfLink takes the case rule from the generator when it makes its
  // one-entry list.
  G().SetCaseSensitive(true);
  const LinkDetailsPtr link = SelfLink(G(), T("Orders"), T("d"), T("1_3"));
  EXPECT_TRUE(link->CaseSensitive());
  EXPECT_EQ(link->Count(), 1);
}

}  // namespace
}  // namespace fendrake
