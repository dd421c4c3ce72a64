// The PDF writer over a small output folder: the XML document names three
// pages in two chapters and one page outside the folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/Launcher.h"
#include "platform/Process.h"
#include "quarlen/Book.h"
#include "quarlen/BookPage.h"
#include "quarlen/BookText.h"
#include "quarlen/PdfRender.h"
#include "tests/ScratchFolder.h"

namespace quarlen {
namespace {

namespace fs = std::filesystem;

class QuarlenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::copy(fs::path(CARTALUNE_FIXTURES_DIR) / "quarlen", folder_.Path(), fs::copy_options::recursive);
  }

  // Runs the program in the folder and gives back its exit code.
  int Run(const std::vector<std::string>& args) {
    const fs::path before = fs::current_path();
    fs::current_path(folder_.Path());
    const int code = RunQuarlen(args, messages_);
    fs::current_path(before);
    return code;
  }

  ScratchFolder folder_{"quarlen"};
  std::ostringstream messages_;
};

TEST_F(QuarlenTest, TheBookFollowsTheContentsOncePerPageAndAddsWhatTheContentsMissed) {
  const BookPlan plan = PlanBook(folder_.Path(), "./book.xml", messages_);
  std::string order;
  for (const BookItem& item : plan.Items) {
    order += (item.Chapter ? "#" : "") + item.Title + "@" + std::to_string(item.Depth) + ";";
  }
  EXPECT_EQ(order, "#Procedures@0;byroyalty@1;reptq1@1;#Empty@0;#Missing@1;#Categorised objects@0;titleview@1;");
  EXPECT_EQ(plan.PageIds.at("reptq1.html"), "page-2");
  const std::string log = messages_.str();
  EXPECT_NE(log.find("Skipped [../x.html]: not a plain file name in the output folder."), std::string::npos) << log;
  EXPECT_NE(log.find("Skipped [gone.html]: the page was not found."), std::string::npos) << log;
  EXPECT_EQ(plan.Settings.Name, "Pubs & Résumé");
}

TEST_F(QuarlenTest, PagesKeepTheirTextWithLinksInsideTheBookOnly) {
  const BookPlan plan = PlanBook(folder_.Path(), "book.xml", messages_);
  const std::string book = RenderBook(plan, folder_.Path(), "letter", messages_);
  const struct {
    const char* text;
    bool present;
  } cases[] = {
      {"id=\"page-1-top\"", true},                    // anchors take the page's prefix
      {"<a href=\"#page-2-params\">reptq1</a>", true},  // a link to a page and its anchor
      {"<a href=\"#page-3\">titleview</a>", true},      // a link to a page added after the contents
      {"id=\"page-2-params\"", true},
      {"id=\"page-1-remarks\"", true},                 // named anchors become ids
      {"<a href=\"#page-1-top\">the top</a>", true},   // a link within the page
      {"see the manual and a lost page.", true},       // links out of the book are plain text
      {"https://example.com", false},
      {"clsTopMenu", false},                           // menus and scripts are dropped
      {"alert(1)", false},
      {"doc.js", false},
      {"onclick", false},
      {"src=\"plus.gif\"", true},                      // images of the folder only
      {"/etc/passwd", false},
      {"<link rel=\"stylesheet\" href=\"stylesheet.css\">", true},
      {"size: letter", true},
      {"content: \"© 2026 \\\"Pubs\\\"\"", true},        // the copyright footer
      {"Résumé", true},
  };
  for (const auto& c : cases) EXPECT_EQ(book.find(c.text) != std::string::npos, c.present) << c.text;
}

TEST_F(QuarlenTest, ArgumentsAndDocumentsThatCannotMakeABookAreRefused) {
  EXPECT_EQ(Run({"book.xml", "book.pdf", "B5"}), 2);
  EXPECT_NE(messages_.str().find("The page size [B5] is not supported"), std::string::npos);
  EXPECT_EQ(Run({"book.xml", "book.pdf"}), 2);
  std::ofstream(folder_ / "dtd.xml") << "<!DOCTYPE Brevamark [<!ENTITY a 'x'>]><Brevamark/>";
  std::ofstream(folder_ / "broken.xml") << "<Brevamark><toc>";
  for (const char* xml : {"dtd.xml", "broken.xml", "absent.xml"}) {
    EXPECT_EQ(Run({xml, "book.pdf", "A4"}), 1) << xml;
  }
  EXPECT_FALSE(fs::exists(folder_ / "book.pdf"));
}

TEST(QuarlenTextTest, OnlyPlainNamesAreFilesOfTheFolder) {
  for (const char* name : {"a.html", "-x.html", "1_2.html", "R\xC3\xA9sum\xC3\xA9.html"}) {
    EXPECT_TRUE(IsPlainFileName(name)) << name;
  }
  for (const char* name : {"", ".", "..", "../x.html", "/etc/passwd", "a/b.html", "a\\b.html", "a\nb"}) {
    EXPECT_FALSE(IsPlainFileName(name)) << name;
  }
  EXPECT_EQ(CssString("a\"b\\c\nd"), "\"a\\\"b\\\\c\\A d\"");
}

TEST_F(QuarlenTest, WeasyprintRendersTheBookAtTheAskedSize) {
  if (platform::FindOnPath("weasyprint").empty() || platform::FindOnPath("pdftotext").empty()) {
    GTEST_SKIP() << "weasyprint or pdftotext is not installed";
  }
  ASSERT_EQ(Run({"./book.xml", "./book.pdf", "A4"}), 0) << messages_.str();
  EXPECT_TRUE(fs::exists(folder_ / "output.tmp"));
  platform::ProcessOptions capture;
  capture.captureOutput = true;
  const auto text = platform::RunProcess({"pdftotext", (folder_ / "book.pdf").string(), "-"}, capture);
  for (const char* word : {"Pubs & Résumé", "Contents", "byroyalty", "reptq1", "titleview", "Parameters"}) {
    EXPECT_NE(text.output.find(word), std::string::npos) << word;
  }
  const auto info = platform::RunProcess({"pdfinfo", (folder_ / "book.pdf").string()}, capture);
  EXPECT_NE(info.output.find("595.276 x 841.89 pts (A4)"), std::string::npos) << info.output;
}

}  // namespace
}  // namespace quarlen
