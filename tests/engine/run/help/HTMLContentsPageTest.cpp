// The contents tab of the HTML frameset output.
#include "engine/run/help/HTMLContentsPage.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string_view>
#include <vector>

#include "engine/run/help/HelpContents.h"
#include "tests/engine/run/HelpOutputFixture.h"

namespace fendrake {
namespace {

using platform::T;

class HTMLContentsPageTest : public HelpOutputTest {
 protected:
  std::string Page(const std::string& sitemap) {
    std::ostringstream page;
    WriteHTMLContentsPage(*generator_, std::string_view(sitemap), page);
    return page.str();
  }
};

std::string SitemapObject(const std::string& name, const std::string& page) {
  return "<LI> <OBJECT type=\"text/sitemap\">\r\n<param name=\"Name\" value=\"" + name +
         "\">\r\n<param name=\"Local\" value=\"" + page + "\">\r\n</OBJECT>\r\n";
}

TEST_F(HTMLContentsPageTest, EmptySitemapGivesHeaderOverviewAndFooter) {
  const std::string expected =
      "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\"><HTML><HEAD>"
      "<meta http-equiv='Content-Type' content='text/html; charset=utf-8'>"
      "<link REL='stylesheet' TYPE='text/css' HREF='stylesheet.css'>"
      "<SCRIPT type='text/javascript' SRC='doc.js' language='javascript1.1'></SCRIPT></HEAD><BODY>"
      "<div id='divBanner'><TABLE CLASS='tocBanner' CELLSPACING='0' cellpadding='0'>"
      "<tr><td colspan='5' height='3px'></td></tr>"
      "<TR><td align='right' width='5px'>&nbsp;</td><TD id='tocContents' class='tdActiveTab' "
      "title='Table of Contents'>Contents</TD><td align='left' width='20px'>&nbsp;</td>"
      "<TD id='tocIndex' class='tdInActiveTab' onClick='location.href=\"CartalHTMLIndex.html\";' "
      "title='Index'>Index</TD><td align='left' width='100%'>&nbsp;</td></TR></TABLE></div>"
      "<DIV id='divToCContent'><img  src='tocdoc.gif' class='tocImage' style='position:relative; left:0px; ' "
      "onclick=' openLink (\"o1\");' title='Overview' alt='Overview'><a id='o1' href='default.html' "
      "title='Overview' target='right' style='position:relative; left:4px;' class='clsSectionLink'>"
      "Overview</a><br/><div id='divToCFooter'/></BODY></HTML>";
  EXPECT_EQ(Page(""), expected);
  generator_->Settings().DestinationPath = platform::PathText(out_.Path());
  WriteHTMLToC(*generator_, Text());
  EXPECT_EQ(Output("HTMLToC.html"), expected);
}

TEST_F(HTMLContentsPageTest, TargetsAndTitlesAreSafeInTheirAttributes) {
  const std::string page =
      Page("<UL>\r\n" + SitemapObject("O&#39;Neil &gt; x", "my page.html") + SitemapObject("bare & name", "b.html") +
           SitemapObject("a > b", "c.html") + "</UL>\r\n");
  EXPECT_NE(page.find("href='my%20page.html'"), std::string::npos) << page;
  EXPECT_NE(page.find("title='O&#39;Neil &gt; x'"), std::string::npos) << page;
  EXPECT_NE(page.find(">O&#39;Neil&nbsp;&gt;&nbsp;x</a>"), std::string::npos) << page;
  // A name holding a bare "&" does not read as XML: no link, and the
  // numbering still counts it.
  EXPECT_EQ(page.find("b.html"), std::string::npos);
  EXPECT_NE(page.find("id='a2' href='c.html'"), std::string::npos) << page;
  EXPECT_NE(page.find("title='a &gt; b'"), std::string::npos) << page;
}

// A leaf whole, its title beyond ASCII and with blanks.
TEST_F(HTMLContentsPageTest, ALeafLinkIsWrittenWhole) {
  const std::string page = Page("<UL>\r\n" + SitemapObject("Stra\xc3\x9f" "e &amp; co", "p 1.html") + "</UL>\r\n");
  EXPECT_NE(page.find("onclick=' openLink (\"a0\");' title='Stra\xc3\x9f" "e &amp; co' alt='Stra\xc3\x9f" "e &amp; co'>"
                      "<a id='a0' href='p%201.html' style='position:relative; left:"),
            std::string::npos)
      << page;
  EXPECT_NE(page.find("padding-right:"), std::string::npos) << page;
  EXPECT_NE(page.find("title='Stra\xc3\x9f" "e &amp; co' target='right' class='clsSectionLink'>"
                      "Stra\xc3\x9f" "e&nbsp;&amp;&nbsp;co</a><br/>"),
            std::string::npos)
      << page;
}

// The list's indentation goes where "xxx" and "yyy" stand; an object's own
// runs of those letters are written as character references, so they keep
// their letters in the page (the browser shows them as written).
TEST_F(HTMLContentsPageTest, NamesAndFilesKeepTheirRunsOfXAndY) {
  const std::string page = Page("<UL>\r\n" + SitemapObject("Taxxxes &amp; yyyyears", "xxx.html") +
                                SitemapObject("maxx by yy", "p.html") + "</UL>\r\n");
  const std::string x3 = "&#120;&#120;&#120;";
  const std::string y4 = "&#121;&#121;&#121;&#121;";
  for (const std::string& expected :
       {"title='Ta" + x3 + "es &amp; " + y4 + "ears'", "href='" + x3 + ".html'",
        ">Ta" + x3 + "es&nbsp;&amp;&nbsp;" + y4 + "ears</a>", std::string("title='maxx by yy'"),
        std::string(">maxx&nbsp;by&nbsp;yy</a>")}) {
    EXPECT_NE(page.find(expected), std::string::npos) << expected << "\n" << page;
  }
  EXPECT_EQ(page.find("xxx"), std::string::npos) << page;
  EXPECT_EQ(page.find("yyy"), std::string::npos) << page;
}

// The parameters of a sitemap object read as XML would read them, whether
// they are spelled as the contents writers spell them or otherwise: the
// link's target and title, or no link where they are not XML.
TEST_F(HTMLContentsPageTest, SitemapParametersReadAsXml) {
  struct Case {
    const char* parameters;
    const char* link;  // the expected link's start, nullptr: no link
  };
  const Case cases[] = {
      {R"(<param name="Name" value="t"><param name="Local" value="p.html">)", "href='p.html'"},
      {R"(<param name="Local" value="p.html" /><param name="Name" value="t"/>)", "href='p.html'"},
      {R"(<param name="Name" value="a &amp; b &lt;c&gt; &quot;d&quot; &apos;e&apos; &#65;&#x42;">)"
       R"(<param name="Local" value="q.html">)",
       "title='a &amp; b &lt;c&gt; &quot;d&quot; &#39;e&#39; AB'"},
      {R"(<param name="Name" value="x > y"><param name="Local" value="r.html">)", "title='x &gt; y'"},
      // The first of two parameters of one name counts.
      {R"(<param name="Local" value="1.html"><param name="Local" value="2.html"><param name="Name" value="t">)",
       "href='1.html'"},
      // Other spellings go the XML way.
      {R"(<param value="s.html" name="Local"><param name='Name' value='single'>)", "title='single'"},
      {R"(<param   name = "Local"   value="u.html"  ><param name="Name" value="t" extra="1">)", "href='u.html'"},
      {R"(<param name="Name" value="a&#9;b"><param name="Local" value="v.html">)", "title='a	b'"},
      // Not XML: a bare "&", a character XML does not allow, an unknown entity.
      {R"(<param name="Name" value="a & b"><param name="Local" value="w.html">)", nullptr},
      {R"(<param name="Name" value="a&#0;b"><param name="Local" value="w.html">)", nullptr},
      {R"(<param name="Name" value="a&#99999999999;b"><param name="Local" value="w.html">)", nullptr},
      {R"(<param name="Name" value="&nbsp;"><param name="Local" value="w.html">)", nullptr},
      {R"(<param name="Name" value="a<b"><param name="Local" value="w.html">)", nullptr},
      // No target: no link.
      {R"(<param name="Name" value="t"><PARAM name="Local" value="w.html">)", nullptr},
  };
  for (const Case& c : cases) {
    const std::string page =
        Page(std::string("<UL>\r\n<LI> <OBJECT type=\"text/sitemap\">") + c.parameters + "</OBJECT>\r\n</UL>\r\n");
    if (c.link) {
      EXPECT_NE(page.find(c.link), std::string::npos) << c.parameters << "\n" << page;
    } else {
      EXPECT_EQ(page.find("id='a0'"), std::string::npos) << c.parameters << "\n" << page;
    }
  }
}

// Inside a list, "<li>" in any case is taken out and "xxx" and "yyy" become
// the list's indentation wherever they fall among the bytes around them
// (runs without those letters are passed over several bytes at a time).
TEST_F(HTMLContentsPageTest, AListsMarkersGoWhereverTheyFall) {
  const std::string bodies[] = {"a<li>xxxb yyyc", "xxxxyyyy<LI><p>x</p>xxyy", "<lI> q<b>yy</b>y <i>xxx</i> "};
  // What follows the list's one leaf (two lists deep): the line break after
  // its object as a blank, then the body with "<li>" taken out, its end
  // trimmed and the numbers put in.
  const auto expected = [](std::string body) {
    for (size_t at = 0; (at = body.find('<', at)) != std::string::npos;) {
      if (body.size() - at >= 4 && (body[at + 1] == 'l' || body[at + 1] == 'L') &&
          (body[at + 2] == 'i' || body[at + 2] == 'I') && body[at + 3] == '>') {
        body.erase(at, 4);
      } else {
        ++at;
      }
    }
    body.erase(body.find_last_not_of(' ') + 1);
    std::string out = " ";
    for (size_t at = 0; at < body.size();) {
      if (body.compare(at, 3, "xxx") == 0 || body.compare(at, 3, "yyy") == 0) {
        out += body[at] == 'x' ? "30" : "34";
        at += 3;
      } else {
        out += body[at++];
      }
    }
    return out;
  };
  for (const std::string& body : bodies) {
    for (size_t pad = 0; pad < 17; ++pad) {
      const std::string text = std::string(pad, '-') + body + std::string(pad % 3, '=');
      const std::string page = Page("<UL>" + SitemapObject("a", "a.html") + text + "</UL>");
      const std::string listed = page.substr(page.find(">a</a><br/>") + 11);
      EXPECT_EQ(listed.substr(0, listed.find("<div id='divToCFooter'")), expected(text)) << text;
    }
  }
}

// The page is nested as it is written, piece by piece: a line break whose
// two characters fall into two pieces (around an object without a link)
// is still one blank, and "<li>" is taken out before the numbers go in.
TEST_F(HTMLContentsPageTest, PiecesNestAsTheWholePage) {
  const std::string noLink = "<OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"a & b\"></OBJECT>";
  const std::string page = Page("<UL>\r\n" + SitemapObject("a", "a.html") + "<UL>" + SitemapObject("b", "b.html") +
                                "</UL>\r-" + noLink + "\nx<li>xx</UL>");
  // "a" heads the book of "b" two lists deep.
  EXPECT_NE(page.find("<div id='span2ex' style='padding-left:15px; padding-right:45px;'><img id='plus2' "),
            std::string::npos)
      << page;
  EXPECT_NE(page.find("<a id='a0' href='a.html' style='position:relative; left:4px; padding-right:4px;'"),
            std::string::npos)
      << page;
  EXPECT_NE(page.find("<a id='a1' href='b.html' style='position:relative; left:49px; padding-right:45px;'"),
            std::string::npos)
      << page;
  const std::string end = "</div>\r\n30<div id='divToCFooter'/></BODY></HTML>";
  ASSERT_GE(page.size(), end.size());
  EXPECT_EQ(page.substr(page.size() - end.size()), end) << page;
}

TEST_F(HTMLContentsPageTest, GroupsBecomeCollapsibleBooks) {
  AddStandard("Tables", {"authors", "titles"});
  AddStandard("Tables__User", {"authors"});
  const auto& model = Run().Model;
  const Text sitemap = WriteHHCSection(model.StandardSections->Members(), *model.StandardGroupData, {}, {});
  const std::string page = Page(platform::ToUtf8(sitemap));
  EXPECT_NE(page.find("expandCollapse"), std::string::npos) << page;
  EXPECT_NE(page.find("src='plus.gif'"), std::string::npos);
  EXPECT_EQ(page.find("xxx"), std::string::npos);
  EXPECT_EQ(page.find("yyy"), std::string::npos);
  EXPECT_EQ(page.find("<LI>"), std::string::npos);
  EXPECT_EQ(page.find("<UL>"), std::string::npos);
  // Every link of the sitemap is on the page, the heading of a book without
  // its document image.
  for (const char* target : {"'Tables_at.html'", "'Tables__User_at.html'", "'1_1.html'", "'1_2.html'"}) {
    EXPECT_NE(page.find(target), std::string::npos) << target;
  }
  size_t opened = 0;
  size_t closed = 0;
  for (size_t at = 0; (at = page.find("<div", at)) != std::string::npos; ++at) ++opened;
  for (size_t at = 0; (at = page.find("</div>", at)) != std::string::npos; ++at) ++closed;
  EXPECT_EQ(opened, closed + 1) << page;  // the footer is self-closed
  // The entries of "Tables" follow the closed "User" book, inside the
  // "Tables" book.
  const size_t userBook = page.find("<div id='span", page.find("'Tables__User_at.html'"));
  const size_t userClosed = page.find("</div>", page.find("'1_1.html'"));
  EXPECT_LT(userBook, userClosed);
  EXPECT_LT(userClosed, page.find("'1_2.html'"));
}

std::string PageInPieces(HTMLGenerator& generator, const std::string& sitemap, size_t size) {
  std::ostringstream page;
  WriteHTMLContentsPage(
      generator,
      [&](const std::function<void(std::string_view)>& piece) {
        for (size_t at = 0; at < sitemap.size(); at += size) piece(std::string_view(sitemap).substr(at, size));
      },
      page);
  return page.str();
}

// A sitemap handed on in pieces gives the page of the whole sitemap, however
// it is cut: through tags, closing tags, line breaks and multi-byte
// characters, and past the size at which objects are taken before the end.
TEST_F(HTMLContentsPageTest, SitemapInPiecesGivesThePageOfTheWholeSitemap) {
  std::string many = "<UL>\r\n";
  for (int i = 0; i < 300; ++i) {
    many += SitemapObject("\xc3\xa9l\xc3\xa9ment " + std::to_string(i), "e" + std::to_string(i) + ".html");
  }
  many += "</UL>\r\n";
  const std::string noLink = "<OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"a & b\"></OBJECT>";
  const std::string cases[] = {
      "",
      "before any object",
      " " + SitemapObject("a", "a.html"),
      "lead <UL>\r\n" + SitemapObject("\xe8\xa1\xa8", "b.html") + "<UL>" + SitemapObject("c", "c.html") +
          "</UL>\r-" + noLink + "\nx<li>xx</UL> tail",
      "<ul>" + SitemapObject("open", "o.html") + "<UL>" + SitemapObject("d", "d.html") +
          "<OBJECT type='text/sitemap'><param name=\"Local\" value=\"unclosed.html\">",
      "<UL>\r\n" + SitemapObject("group", "g_at.html") + many + "</UL>",
  };
  for (const std::string& sitemap : cases) {
    std::ostringstream whole;
    WriteHTMLContentsPage(*generator_, std::string_view(sitemap), whole);
    for (const size_t size : {size_t{1}, size_t{2}, size_t{5}, size_t{64}, size_t{40000}}) {
      EXPECT_EQ(PageInPieces(*generator_, sitemap, size), whole.str()) << size << ": " << sitemap.substr(0, 80);
    }
  }
}

// A long stretch between list tags waits in a temporary file: however
// little is held in memory, the page is the one written from memory, for a
// long run of links, a long book heading, a long footer and "<li>" in any
// case wherever it falls.
TEST_F(HTMLContentsPageTest, ALongStretchSetAsideGivesTheSamePage) {
  std::string run;
  for (int i = 0; i < 400; ++i) {
    run += SitemapObject("\xc3\xa9l " + std::to_string(i), "e" + std::to_string(i) + ".html");
    if (i % 7 == 0) run += "<li>  <Li>x<lI>";
  }
  std::string dense;  // more than one block of the file, cut inside an "<li>"
  for (int i = 0; i < 20000; ++i) dense += "<Li>";
  std::vector<std::string> cases = {
      "<UL>\r\n" + SitemapObject("group", "g_at.html") + "<UL>" + run + "</UL>\r\n</UL>",
      "<UL>" + run + "<UL>" + SitemapObject("d", "d.html") + "</UL>" + run + "</UL>",
      "<UL>" + SitemapObject("a", "a.html") + "<UL></UL>" + run + " footer <li> xx yy",
  };
  for (int shift = 0; shift < 4; ++shift) {
    cases.push_back("<UL>" + SitemapObject("a", "a.html") + std::string(shift, 'x') + dense +
                    SitemapObject("b", "b.html") + "</UL>");
  }
  for (const std::string& sitemap : cases) {
    std::ostringstream held;
    WriteHTMLContentsPage(*generator_, std::string_view(sitemap), held);
    for (const size_t heldAtMost : {size_t{0}, size_t{1}, size_t{7}, size_t{100}, size_t{5000}}) {
      std::ostringstream page;
      WriteHTMLContentsPage(*generator_, std::string_view(sitemap), page, heldAtMost);
      EXPECT_EQ(page.str(), held.str()) << heldAtMost << ": " << sitemap.substr(0, 80);
    }
  }
}

}  // namespace
}  // namespace fendrake
