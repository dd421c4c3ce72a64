// The keyword index of the help project and the index tab of the HTML
// frameset output.
#include "engine/run/help/HelpIndex.h"

#include <gtest/gtest.h>

#include "engine/model/ViewDetails.h"
#include "tests/engine/run/HelpOutputFixture.h"

namespace fendrake {

namespace {

using platform::T;

// Fills a small model with procedures and views, calls WriteHHK once per test and reads the
// results back as text. Project.chm.hhk holds the keyword index; CartalHTMLIndex.html is the index
// page, examined in the tests that turn HTMLOutput on. Names, settings and example pages must be
// in place before the call. Expected page names follow the object's type and its position, so the
// third procedure added is 1_3.html and the first view 4_1.html.
class HelpIndexTest : public HelpOutputTest {
 protected:
  ProcDetailPtr AddProcedure(const char* name) { return Run().Model.Current.DocumentedProcedures->Add(T(name), {}); }
  // The type 4 is what leads to page names such as 4_1.html. The views collection is created on
  // first use, while the procedures one is used as it stands.
  void AddView(const char* name) { EnsureCreated(Run().Model.Current.DocumentedViews)->Add(T(name))->ObjectType = 4; }
};

TEST_F(HelpIndexTest, EmptyModelGivesTheTemplateWithoutLines) {
  generator_->Settings().HTMLOutput = true;
  WriteHHK(*generator_);
  // Comparing the whole file shows that an empty model changes nothing in the template but the
  // placeholder.
  EXPECT_EQ(Output("Project.chm.hhk"),
            platform::ToUtf8(platform::ReplaceAll(Run().Templates.HelpIndex, U"##TemplateIndex", U"")));
  const std::string page = Output("CartalHTMLIndex.html");
  EXPECT_NE(page.find("charset=utf-8"), std::string::npos);
  EXPECT_EQ(page.find("clsSectionLink"), std::string::npos);
  EXPECT_NE(page.find("<div id='divToCFooter'/></BODY></HTML>"), std::string::npos);
}

TEST_F(HelpIndexTest, NamesAreEscapedOnceAndKeepPercentTwo) {
  AddProcedure("a%2b");
  // Key and name differ here: the index must show the Name set afterwards.
  AddProcedure("ONeil")->Name = T("O'Neil");
  AddProcedure("x&<y\"");
  WriteHHK(*generator_);
  const std::string hhk = Output("Project.chm.hhk");
  const auto line = [](const std::string& name, const std::string& page) {
    return "<LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"" + name +
           "\"><param name=\"Local\" value=\"" + page + "\"></OBJECT>\r\n";
  };
  EXPECT_NE(hhk.find(line("a%2b", "1_1.html")), std::string::npos) << hhk;
  EXPECT_NE(hhk.find(line("O&#39;Neil", "1_2.html")), std::string::npos) << hhk;
  EXPECT_NE(hhk.find(line("x&amp;&lt;y&quot;", "1_3.html")), std::string::npos) << hhk;
}

// The help compiler cuts its index at a NUL and crashes on an entry of
// about 1,000 characters: entries carry no control characters and are cut
// with "..." (counted as the compiler stores them, in UTF-16 units) well
// before that; the index page keeps each whole name.
TEST_F(HelpIndexTest, IndexEntriesCarryNoControlCharactersAndFitTheCompiler) {
  generator_->Settings().HTMLOutput = true;
  // The NUL is added as a Text of its own because a C string literal would end at it. NUL, tab and
  // DEL become one blank each, giving "dbo.B x y ".
  AddProcedure("ctl")->Name = T("dbo.B") + platform::Text(1, U'\0') + T("x\ty\x7F");
  AddProcedure("fits")->Name = platform::Text(800, U'F');
  AddProcedure("long")->Name = platform::Text(1100, U'L');
  // Each of these characters takes two UTF-16 units. With a limit of 800, 398 of them and the dots
  // make 799 units; one more would make 801. The 1,100 letters are cut to 797 and the dots,
  // exactly 800.
  AddProcedure("wide")->Name = platform::Text(500, U'\U0001F600');
  WriteHHK(*generator_);
  const std::string hhk = Output("Project.chm.hhk");
  EXPECT_NE(hhk.find("value=\"dbo.B x y \""), std::string::npos) << hhk;
  EXPECT_EQ(hhk.find('\0'), std::string::npos);
  EXPECT_NE(hhk.find("value=\"" + std::string(800, 'F') + "\""), std::string::npos);
  EXPECT_NE(hhk.find("value=\"" + std::string(797, 'L') + "...\""), std::string::npos);
  std::string wide;
  for (int i = 0; i < 398; ++i) wide += "\U0001F600";
  EXPECT_NE(hhk.find("value=\"" + wide + "...\""), std::string::npos);
  EXPECT_NE(Output("CartalHTMLIndex.html").find(std::string(1100, 'L')), std::string::npos);
}

TEST_F(HelpIndexTest, IndexPageHasOneEntryPerNameSortedWithTheProjectsStyleSheet) {
  GeneratorSettings& settings = generator_->Settings();
  settings.HTMLOutput = true;
  Run().StyleSheet = T("house.css");
  AddProcedure("zeta");
  AddProcedure("alpha");
  AddView("alpha");
  Run().ExamplePages = std::make_shared<Attributes>();
  // The value is a page name without its extension; the index entry for it reads 1_1.html_EX.html.
  Run().ExamplePages->Add(T("zeta"), T("1_1"));
  WriteHHK(*generator_);
  const std::string hhk = Output("Project.chm.hhk");
  EXPECT_NE(hhk.find("value=\"1_1.html_EX.html\""), std::string::npos);
  EXPECT_NE(hhk.find("value=\"4_1.html\""), std::string::npos);  // both alphas in the index file
  const std::string page = Output("CartalHTMLIndex.html");
  EXPECT_NE(page.find("HREF='house.css'"), std::string::npos);
  const size_t alpha = page.find("<a href='4_1.html'");  // the later alpha wins
  const size_t zeta = page.find(">zeta</a>");
  EXPECT_NE(alpha, std::string::npos) << page;
  EXPECT_EQ(page.find("<a href='1_2.html'"), std::string::npos);
  EXPECT_LT(alpha, zeta);
}

TEST_F(HelpIndexTest, ClassicLayoutWritesAnEmptyIndexPage) {
  generator_->Settings().HTMLOutput = true;
  generator_->Settings().ClassicOutput = true;
  // With a procedure in the model, a page without links comes from the classic setting and not
  // from an empty model.
  AddProcedure("p");
  WriteHHK(*generator_);
  EXPECT_EQ(Output("CartalHTMLIndex.html").find("clsSectionLink"), std::string::npos);
}

}  // namespace
}  // namespace fendrake
