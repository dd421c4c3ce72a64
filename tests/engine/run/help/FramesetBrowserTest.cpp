// The HTML frameset output as a user meets it: the written frameset, the
// contents and index tabs and the pages, one of every kind, opened from
// disk in headless Chromium, clicked with the mouse (skipped when chromium
// is not installed).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/model/ErrorDetails.h"
#include "engine/model/ReportDetails.h"
#include "engine/model/Roles.h"
#include "engine/model/UDTDetails.h"
#include "engine/run/help/HelpContents.h"
#include "engine/run/help/HelpIndex.h"
#include "engine/run/help/HelpProject.h"
#include "engine/run/pages/ListWriters.h"
#include "engine/run/pages/PageFrame.h"
#include "tests/engine/run/HelpOutputFixture.h"
#include "tests/engine/run/RunObjects.h"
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
    Attributes index;
    WritePages(index);
    WriteHHC(*generator_);
    WriteHTMLIndex(*generator_, index);
    WriteDefault(*generator_);
    try {
      browser_ = std::make_unique<HeadlessBrowser>(profile_.Path());
      browser_->Open("file://" + (out_.Path() / "Brevam.htm").string());
    } catch (const std::runtime_error& error) {
      FAIL() << error.what();
    }
  }

  // The pages, their contents entries and sections, and the index tab's
  // entries.
  virtual void WritePages(Attributes& index) {
    // A book with two sub-books and entries of its own, and a second book.
    Add("Procedures", "byroyalty", "1_1.html");
    Add("Procedures", "reptq1", "1_2.html");
    Add("Procedures__Admin", "grant all", "1_3.html");
    Add("Procedures__Reports", "monthly sales", "1_4.html");
    Add("Tables", "authors", "5_1.html");
    for (const char* key : {"Procedures", "Procedures__Admin", "Procedures__Reports", "Tables"}) {
      EnsureCreated(Run().Model.StandardSections)->Add(T(key), {}, true, 0);
    }
    index.Add(T("authors"), T("5_1.html"));
    index.Add(T("byroyalty"), T("1_1.html"));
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

// One object of every kind, written by the run's page writers, with the
// contents they file it under, and the example and source pages of one.
class EveryKindOfPageTest : public FramesetBrowserTest {
 protected:
  void WritePages(Attributes&) override {
    generator_->Settings().IncludeSource = true;
    RunObjects objects(Run());
    ProcDetailPtr proc = objects.Proc("dbo.usp_orders");
    proc->Source = T("CREATE PROCEDURE dbo.usp_orders AS SELECT 1");
    proc->Example = T("EXEC dbo.usp_orders");
    objects.Batch("Batch 1");
    objects.Function("dbo.ufn_total");
    objects.View("dbo.vOrders")->Name = T("dbo.vOrders");
    objects.Table("dbo.Orders");
    objects.Trigger("dbo.trOrders", "dbo.Orders");
    objects.Index("IX_Orders_Date", "dbo.Orders");
    objects.Synonym("dbo.synOrders", "dbo.Orders");
    Run().Engine->UDTs().Add(T("Phone"), T(""))->Name = T("Phone");
    Run().Model.Current.Roles->Add(T("Sales"), T(""))->Name = T("Sales");
    Run().Model.SystemMessages->Add(T("50001"), true)->Name = T("50001");
    Run().Model.Current.ReportDetails->Add(T("Orders by region"), T(""));
    for (auto writer : {WriteTriggers, WriteProcs, WriteViews, WriteIndicies, WriteTables, WriteFunctions, WriteUDTs,
                        WriteGenerics, WriteRoles, WriteSynonyms, WriteSystemMessages, WriteRDLReports}) {
      writer(*generator_, 0, 1);
    }
    ASSERT_TRUE(!Run().FailedOutputObjects || Run().FailedOutputObjects->Count() == 0) << LogText();
    // Every group the pages were filed under is shown in the contents.
    std::vector<Text> keys;
    for (const TOCDataPtr& group : *Run().Model.StandardGroupData) keys.push_back(group->Key);
    std::sort(keys.begin(), keys.end());
    for (const Text& key : keys) EnsureCreated(Run().Model.StandardSections)->Add(key, {}, true, 0);
  }

  // The object page of the only object of a collection.
  template <class Collection>
  static std::string PageOf(const Collection& objects) {
    return platform::ToUtf8((*objects.begin())->HTMLFileName());
  }
};

// Every kind of page, shown in the frameset, offers the toolbar, and its
// "Synchronize" marks the page's entry in the contents; the source page,
// which has no entry, offers the toolbar too.
TEST_F(EveryKindOfPageTest, EveryPageOffersTheToolbarInTheFrameset) {
  const ObjectCollections& current = Run().Model.Current;
  const std::string proc = PageOf(*current.DocumentedProcedures);
  const struct {
    const char* kind;
    std::string page;
    bool inContents;
  } cases[] = {
      {"procedure", proc, true},
      {"generic batch", PageOf(*current.DocumentedGenerics), true},
      {"function", PageOf(*current.DocumentedFunctions), true},
      {"view", PageOf(*current.DocumentedViews), true},
      {"table", PageOf(*current.DocumentedTables), true},
      {"trigger", PageOf(*current.DocumentedTriggers), true},
      {"index", PageOf(*current.DocumentedIndices), true},
      {"synonym", PageOf(*current.DocumentedSynonyms), true},
      {"user defined type", PageOf(Run().Engine->UDTs()), true},
      {"role", PageOf(*current.Roles), true},
      {"message", PageOf(*Run().Model.SystemMessages), true},
      {"report", PageOf(*current.ReportDetails), true},
      {"example", proc + "_EX.html", true},
      {"source", proc + "_src.html", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " page " + c.page);
    ASSERT_TRUE(Exists(c.page));
    browser_->Evaluate("right", "location.href = '" + c.page + "'");
    ASSERT_TRUE(browser_->WaitForFrame("right", "/" + c.page));
    // The toolbar is shown once the page's script has run on its load.
    EXPECT_TRUE(browser_->WaitUntil("right", "document.readyState == 'complete' && location.pathname.split('/')"
                                             ".pop() == '" + c.page + "' && document.getElementById('divHTMLContent')"
                                             ".className == ''"));
    ASSERT_TRUE(browser_->Click("right", "#anSync")) << "the toolbar is not shown";
    if (c.inContents) {
      EXPECT_TRUE(browser_->WaitUntil("left", "document.activeElement.getAttribute('href') == '" + c.page + "'"));
    }
  }
}

}  // namespace
}  // namespace fendrake
