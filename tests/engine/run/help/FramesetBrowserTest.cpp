// The HTML frameset output as a user meets it: the written frameset, the
// contents and index tabs and a few pages opened from disk in headless
// Chromium, clicked with the mouse (skipped when chromium is not
// installed).
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/run/help/HelpContents.h"
#include "engine/run/help/HelpIndex.h"
#include "engine/run/help/HelpProject.h"
#include "engine/run/pages/PageFrame.h"
#include "tests/engine/run/HelpOutputFixture.h"
#include "tests/engine/run/help/HeadlessBrowser.h"

namespace fendrake {
namespace {

using browser::HeadlessBrowser;
using platform::T;

// The pages' links that are shown (not inside a closed book), in order.
constexpr char kShownLinks[] =
    "Array.from(document.links).filter(function(a){var r=a.getBoundingClientRect();"
    "return r.width>0&&r.height>0;}).map(function(a){return a.getAttribute('href');}).join(' ')";

class FramesetBrowserTest : public HelpOutputTest {
 protected:
  void SetUp() override {
    HelpOutputTest::SetUp();
    if (HeadlessBrowser::Program().empty()) GTEST_SKIP() << "chromium is not installed (scripts/install-deps)";
    generator_->Settings().HTMLOutput = true;
    // A book with two sub-books and entries of its own, and a second book.
    Add("Procedures", "byroyalty", "1_1.html");
    Add("Procedures", "reptq1", "1_2.html");
    Add("Procedures__Admin", "grant all", "1_3.html");
    Add("Procedures__Reports", "monthly sales", "1_4.html");
    Add("Tables", "authors", "5_1.html");
    for (const char* key : {"Procedures", "Procedures__Admin", "Procedures__Reports", "Tables"}) {
      EnsureCreated(Run().Model.StandardSections)->Add(T(key), {}, true, 0);
    }
    WriteHHC(*generator_);
    Attributes index;
    index.Add(T("authors"), T("5_1.html"));
    index.Add(T("byroyalty"), T("1_1.html"));
    WriteHTMLIndex(*generator_, index);
    WriteDefault(*generator_);
    try {
      browser_ = std::make_unique<HeadlessBrowser>(profile_.Path());
      browser_->Open("file://" + (out_.Path() / "Brevam.htm").string());
    } catch (const std::runtime_error& error) {
      FAIL() << error.what();
    }
  }

  // An entry of the contents and its page, which shows the toolbar the
  // documentation pages show.
  void Add(const char* key, const char* name, const char* page) {
    EnsureCreated(Run().Model.StandardGroupData)->AddDatumToGroup(T(key), T(name), T(page), 1, {}, 0, false);
    std::ofstream(out_.Path() / page)
        << "<html><head><link rel='stylesheet' type='text/css' href='stylesheet.css'>"
           "<script type='text/javascript' src='doc.js'></script></head><body>"
        << platform::ToUtf8(PageToolbar(*generator_, 0)) << "<h1>" << name << "</h1></body></html>";
  }

  ScratchFolder profile_{"browser-profile"};
  std::unique_ptr<HeadlessBrowser> browser_;
};

TEST_F(FramesetBrowserTest, ContentsAndIndexOpenPagesInTheRightFrame) {
  const auto frames = browser_->Frames();
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_TRUE(browser_->WaitForFrame("left", "/HTMLToC.html"));
  EXPECT_TRUE(browser_->WaitForFrame("right", "/default.html"));

  // A book opens and its entries are clicked, on the link and on its image.
  ASSERT_TRUE(browser_->Click("left", "img[id^='plus']"));
  ASSERT_TRUE(browser_->Click("left", "a[href='1_2.html']"));
  EXPECT_TRUE(browser_->WaitForFrame("right", "/1_2.html"));
  ASSERT_TRUE(browser_->Click("left", "img[onclick*='openLink'][title='byroyalty']"));
  EXPECT_TRUE(browser_->WaitForFrame("right", "/1_1.html"));
  EXPECT_TRUE(browser_->WaitForFrame("left", "/HTMLToC.html"));
  // The frame names its new address before its document has loaded.
  EXPECT_TRUE(browser_->WaitUntil("right", "document.querySelector('h1') &&"
                                           " document.querySelector('h1').textContent == 'byroyalty'"));

  // The index tab replaces the contents; its links open pages on the right.
  ASSERT_TRUE(browser_->Click("left", "#tocIndex"));
  ASSERT_TRUE(browser_->WaitForFrame("left", "/CartalHTMLIndex.html"));
  ASSERT_TRUE(browser_->Click("left", "a[href='5_1.html']"));
  EXPECT_TRUE(browser_->WaitForFrame("right", "/5_1.html"));
  ASSERT_TRUE(browser_->Click("left", "#tocContents"));
  EXPECT_TRUE(browser_->WaitForFrame("left", "/HTMLToC.html"));

  // No click opened another tab.
  EXPECT_EQ(browser_->PageCount(), 1u);
}

TEST_F(FramesetBrowserTest, ClosedBooksHideEverythingBelowThem) {
  EXPECT_EQ(browser_->Evaluate("left", kShownLinks), "default.html Procedures_at.html Tables_at.html");
  ASSERT_TRUE(browser_->Click("left", "img[id^='plus']"));
  EXPECT_EQ(browser_->Evaluate("left", kShownLinks),
            "default.html Procedures_at.html Procedures__Admin_at.html Procedures__Reports_at.html 1_1.html 1_2.html "
            "Tables_at.html");
}

// A page shown in the frameset offers its toolbar; "Synchronize" opens the
// books that lead to it in the contents and marks its link.
TEST_F(FramesetBrowserTest, APageSynchronisesTheContents) {
  ASSERT_TRUE(browser_->Click("left", "img[id^='plus']"));
  ASSERT_TRUE(browser_->Click("left", "a[href='1_2.html']"));
  ASSERT_TRUE(browser_->WaitForFrame("right", "/1_2.html"));
  ASSERT_TRUE(browser_->Click("left", "img[id^='plus']"));  // the book closes again
  EXPECT_EQ(browser_->Evaluate("left", kShownLinks), "default.html Procedures_at.html Tables_at.html");
  ASSERT_TRUE(browser_->Click("right", "#anSync")) << "the toolbar is not shown in the frameset";
  EXPECT_TRUE(browser_->WaitUntil("left", "document.activeElement.getAttribute('href')=='1_2.html'"));
  EXPECT_NE(browser_->Evaluate("left", kShownLinks).find("1_2.html"), std::string::npos);
  EXPECT_EQ(browser_->Evaluate("left", "document.querySelector(\"img[id^='plus']\").getAttribute('src')"),
            "minus.gif");
}

}  // namespace
}  // namespace fendrake
