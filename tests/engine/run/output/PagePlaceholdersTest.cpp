#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/run/output/PagePlaceholders.h"

namespace fendrake {
namespace {

using platform::T;
using platform::Text;

TEST(PagePlaceholdersTest, EveryOccurrenceIgnoringCaseUnlessMarked) {
  PagePlaceholders fills;
  fills.Fill(T("##StyleSheet"), T("s.css"));
  fills.Fill(T("##TopMenu"), T("MENU"), PlaceholderMatch::WithCase);
  fills.Fill(T("##TemplateSummary"), T("SUM"), PlaceholderMatch::FirstWithCase);
  EXPECT_EQ(fills.Apply(T("##stylesheet|##STYLESHEET|##TopMenu|##topmenu|##TemplateSummary|##TemplateSummary")),
            T("s.css|s.css|MENU|##topmenu|SUM|##TemplateSummary"));
}

TEST(PagePlaceholdersTest, LongestPlaceholderFirst) {
  PagePlaceholders fills;
  fills.Fill(T("##spTemplate"), T("usp_a"));
  fills.Fill(T("##spTemplateTitle"), T("usp_a - Source code"));
  fills.Fill(T("##TemplateCalledProcs "), T("[blank]"));
  fills.Fill(T("##TemplateCalledProcs"), T("[plain]"));
  EXPECT_EQ(fills.Apply(T("<title>##spTemplateTitle</title><h1>##spTemplate</h1>##TemplateCalledProcs x")),
            T("<title>usp_a - Source code</title><h1>usp_a</h1>[blank]x"));
}

TEST(PagePlaceholdersTest, InsertedTextIsNeverReplacedAgain) {
  PagePlaceholders fills;
  // The object is named like a placeholder, and the menu carries a control
  // identifier that starts like one: both stay as inserted.
  fills.Fill(T("##spTemplate"), T("##TopMenu"));
  fills.Fill(T("##TopMenu"), T("<OBJECT ID=\"##spTemplate_AT\">"), PlaceholderMatch::WithCase);
  fills.Fill(T("##TemplateDesc"), T("see ##TemplateCopy"));
  fills.Fill(T("##TemplateCopy"), T("(c)"));
  EXPECT_EQ(fills.Apply(T("##spTemplate ##TopMenu ##TemplateDesc ##TemplateCopy")),
            T("##TopMenu <OBJECT ID=\"##spTemplate_AT\"> see ##TemplateCopy (c)"));
}

TEST(PagePlaceholdersTest, UnfilledPlaceholdersStayAndTheFirstValueWins) {
  PagePlaceholders fills;
  fills.Fill(T("##TemplateDesc"), T("first"));
  fills.Fill(T("##TemplateDesc"), T("second"));
  EXPECT_TRUE(fills.Has(T("##TemplateDesc")));
  EXPECT_FALSE(fills.Has(T("##TemplateLinks")));
  EXPECT_EQ(fills.Apply(T("##TemplateDesc ##TemplateLinks #x ##")), T("first ##TemplateLinks #x ##"));
  EXPECT_EQ(PagePlaceholders().Apply(T("##a")), T("##a"));
  EXPECT_EQ(fills.Apply(T("")), T(""));
  EXPECT_EQ(fills.Apply(T("##TemplateDes")), T("##TemplateDes"));
}

// A placeholder named by a text is the text as it was when given: the
// builder may change or drop its text before the page is made. One named
// by a literal is the literal itself.
TEST(PagePlaceholdersTest, APlaceholderIsTheTextItWasGivenAs) {
  static constexpr char32_t kLiteral[] = U"##TemplateDesc";
  EXPECT_EQ(PlaceholderName(kLiteral).View().data(), kLiteral);
  EXPECT_EQ(PlaceholderName(kLiteral).View(), platform::TextView(U"##TemplateDesc"));

  PagePlaceholders fills;
  Text menu = T("##TopMenu");
  fills.Fill(menu, T("MENU"), PlaceholderMatch::WithCase);
  menu.replace(0, menu.size(), U"##Other!!");  // same length: the same memory
  {
    Text link = T("##TemplateLinks");
    fills.FillView(platform::TextView(link), U"LINKS");
    link.assign(link.size(), U'#');
  }
  fills.Fill(kLiteral, T("DESC"));
  const PlaceholderName copied = PlaceholderName(T("##spTemplate"));
  for (const PlaceholderName& name : {copied, PlaceholderName(U"##StyleSheet")}) {
    fills.Fill(name, T("<") + Text(name.View()) + T(">"));
  }
  EXPECT_EQ(fills.Apply(U"##TopMenu|##Other!!|##TemplateLinks|##templatedesc|##spTemplate|##StyleSheet"),
            T("MENU|##Other!!|LINKS|DESC|<##spTemplate>|<##StyleSheet>"));
  EXPECT_TRUE(fills.Has(U"##TopMenu"));
  EXPECT_FALSE(fills.Has(U"##Other!!"));
}

TEST(PagePlaceholdersTest, AViewValueIsShownWithoutACopyAndPiecesMakeThePage) {
  const Text source = T("<pre>select ##TopMenu</pre>");
  PagePlaceholders fills;
  fills.FillView(T("##TemplateLinks"), source);
  fills.Fill(T("##TopMenu"), T("MENU"), PlaceholderMatch::WithCase);
  const Text page = T("<a>##TemplateLinks|##TopMenu|##TemplateLinks</a>");
  const std::vector<platform::TextView> pieces = fills.Pieces(page);
  Text joined;
  for (platform::TextView piece : pieces) joined += piece;
  EXPECT_EQ(joined, T("<a><pre>select ##TopMenu</pre>|MENU|<pre>select ##TopMenu</pre></a>"));
  EXPECT_EQ(fills.Apply(page), joined);
  // Both showings of the large value are the caller's text itself.
  ASSERT_EQ(pieces.size(), 7u);
  EXPECT_EQ(pieces[1].data(), source.data());
  EXPECT_EQ(pieces[5].data(), source.data());
}

// A fragment's writer writes its part only when the page is written, each
// time the placeholder stands in the template; joined, the page is the one
// Apply makes.
TEST(PagePlaceholdersTest, AFragmentsWritersWriteWhenThePageIsWritten) {
  int writes = 0;
  PageFragment rows;
  rows.Append(T("<table>"));
  rows.AppendWriter([&](const PageEmit& emit) {
    ++writes;
    emit(T("<tr>1</tr>"));
    emit(T("<tr>##TopMenu</tr>"));  // written text is never searched again
  });
  rows.Append(T("</table>"));
  EXPECT_FALSE(rows.Empty());
  PagePlaceholders fills;
  fills.FillFragment(T("##TemplateResultSet"), std::move(rows));
  fills.Fill(T("##TopMenu"), T("MENU"), PlaceholderMatch::WithCase);
  EXPECT_EQ(writes, 0);
  const Text page = T("a##TemplateResultSet|##TopMenu|##templateresultset");
  std::vector<Text> stretches;
  fills.Write(page, [&](platform::TextView stretch) { stretches.emplace_back(stretch); });
  EXPECT_EQ(writes, 2);
  Text written;
  for (const Text& stretch : stretches) {
    EXPECT_FALSE(stretch.empty());
    written += stretch;
  }
  const Text expected = T("a<table><tr>1</tr><tr>##TopMenu</tr></table>|MENU|<table><tr>1</tr><tr>##TopMenu</tr></table>");
  EXPECT_EQ(written, expected);
  EXPECT_EQ(fills.Apply(page), expected);
  EXPECT_TRUE(PageFragment().Empty());
}


// Pages of one kind follow the cut kept from the page before: a page with
// other placeholders, other match rules or another template (also one read
// into the same memory) is cut anew, and one of each is cut as if it came
// alone.
TEST(PagePlaceholdersTest, AKeptCutServesOnlyTheSameTemplateAndPlaceholders) {
  struct Case {
    std::vector<std::pair<Text, PlaceholderMatch>> Fills;
    Text Expected;
  };
  const auto fill = [](const Case& c) {
    PagePlaceholders fills;
    for (const auto& [placeholder, match] : c.Fills) fills.Fill(placeholder, T("<") + placeholder + T(">"), match);
    return fills;
  };
  Text page = T("##A|##a|##AB|##B");
  const std::vector<Case> cases = {
      {{{T("##A"), PlaceholderMatch::IgnoreCase}}, T("<##A>|<##A>|<##A>B|##B")},
      {{{T("##A"), PlaceholderMatch::WithCase}}, T("<##A>|##a|<##A>B|##B")},
      {{{T("##A"), PlaceholderMatch::IgnoreCase}, {T("##AB"), PlaceholderMatch::IgnoreCase}},
       T("<##A>|<##A>|<##AB>|##B")},
      {{{T("##B"), PlaceholderMatch::IgnoreCase}}, T("##A|##a|##AB|<##B>")},
      {{{T("##a"), PlaceholderMatch::FirstWithCase}}, T("##A|<##a>|##AB|##B")},
  };
  for (int round = 0; round < 2; ++round) {
    for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(fill(cases[i]).Apply(page), cases[i].Expected) << i;
  }
  // The same memory read anew as another template.
  std::replace(page.begin(), page.end(), U'|', U'#');
  EXPECT_EQ(fill(cases[3]).Apply(page), T("##A###a###AB#<##B>"));
  page[0] = U'x';
  EXPECT_EQ(fill(cases[0]).Apply(page), T("x#A#<##A>#<##A>B###B"));
}

}  // namespace
}  // namespace fendrake
