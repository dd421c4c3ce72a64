/*
 * Tests the HTML pages of views and of the common table expressions (CTEs) inside them or inside
 * procedures. A CTE is held as a view detail with its own object type and a key suffix taken from
 * its owner. The tests write only the owner, and the pages of its CTEs, nested ones included, come
 * out of that same call. After the write they check the page text, the files on disk, the contents
 * groups and what is left in the CTE's source fields.
 */
#include "engine/run/pages/ViewPage.h"

#include <filesystem>

#include "engine/model/ObjectTypes.h"
#include "engine/model/TOCDataGroup.h"
#include "engine/run/RunContext.h"
#include "engine/run/output/PageNames.h"
#include "engine/run/pages/ListWriters.h"
#include "engine/run/pages/ProcedurePage.h"
#include "tests/engine/run/pages/PageWriterFixture.h"

namespace {

using namespace fendrake;
using platform::T;
namespace fs = std::filesystem;

class ViewPageTest : public PageWriterTest {
 protected:
  ViewPageTest() : PageWriterTest("view-pages") {}

  // Also writes the CTEs of the view, so every CTE has to be attached and set up before this call.
  std::string Write(ViewDetail& view, bool fileInContents = true) {
    WriteViewHTML(*generator_, view.Name, view.HTMLFileName(), false, view, fileInContents);
    return Page(view.HTMLFileName());
  }
  // The owner can be a view or another CTE, as both are view details. Its key is read at the
  // moment of the call, so an owner that is itself a CTE must have its own suffix set before
  // anything is added to it.
  static ViewDetailPtr AddCTE(ViewDetail& owner, const char* name) {
    ViewDetailPtr cte = owner.CTEDetails()->Add(T(name));
    cte->ObjectType = kTypeCTE;
    cte->SetIndexKeySuffix(T("_") + owner.IndexKeyString());
    return cte;
  }
};

TEST_F(ViewPageTest, ContentsGroupsFollowWhatTheViewDoes) {
  const char* all[] = {"Views__Encrypted", "Views__Transactional", "Views__Cursors", "Views__Executes procedures",
                       "Views__Dynamic content", "Views__Materialized", "Views__Uncategorized",
                       "Views__Table expressions"};
  // The groups listed for a case are the full set expected out of the array above. "columns" lists
  // none: a view with a known result set column is in no special group, yet not uncategorized
  // either, unlike "plain".
  struct Case {
    const char* name;
    void (*set)(ViewDetail&);
    std::vector<std::string> groups;
  } cases[] = {
      {"plain", [](ViewDetail&) {}, {"Views__Uncategorized"}},
      {"columns", [](ViewDetail& v) { v.ResultSets()->Add(T("1"), T(""))->Columns()->Add(T("a"), T("")); }, {}},
      {"matview", [](ViewDetail& v) { v.Materialized = true; }, {"Views__Materialized"}},
      {"secret", [](ViewDetail& v) { v.Encrypted = true; }, {"Views__Encrypted"}},
      {"busy",
       [](ViewDetail& v) {
         // Four flags on one view put it in four groups at once, so the groups do not exclude each
         // other.
         v.Transactional = v.UsesCursors = v.Executes = v.DynamicContent = true;
       },
       {"Views__Transactional", "Views__Cursors", "Views__Executes procedures", "Views__Dynamic content"}},
  };
  for (const Case& c : cases) {
    ViewDetailPtr view = objects_->View(c.name);
    c.set(*view);
    Write(*view);
    EXPECT_TRUE(Filed("Views", view->Name)) << c.name;
    for (const char* group : all) {
      // The search compares by characters, because each listed group is a std::string. A group
      // that is not listed must be absent, so a wrong extra entry fails the test just as a missing
      // one does.
      const bool expected = std::find(c.groups.begin(), c.groups.end(), group) != c.groups.end();
      EXPECT_EQ(Filed(group, view->Name), expected) << c.name << " in " << group;
    }
  }
}

TEST_F(ViewPageTest, PageShowsColumnsListsAndPropertiesOfAView) {
  generator_->Settings().IncludeSource = true;
  // The table is added so that the data source named below is an object of the run.
  objects_->Table("dbo.Orders");
  ViewDetailPtr view = objects_->View("dbo.order_totals");
  view->Description = T("Totals per order");
  view->Source = T("CREATE VIEW dbo.order_totals AS SELECT id FROM dbo.Orders");
  ResultSetPtr set = view->ResultSets()->Add(T("1"), T(""));
  set->Columns()->Add(T("order_id"), T(""));
  view->DataSources()->Add(T("dbo.Orders"), T(""));
  objects_->Index("ix_totals", "dbo.order_totals");
  objects_->Trigger("tr_totals", "dbo.order_totals");
  // Comes after the data source, the index and the trigger are in the model and before the page is
  // written, as the page shows what has been linked by then.
  LinkViewPageReferences(Run());
  const std::string page = Write(*view);
  EXPECT_NE(page.find("<h1 class=\"clsObjectName\">dbo.order_totals</h1>"), std::string::npos) << page;
  EXPECT_NE(page.find("Totals per order"), std::string::npos);
  EXPECT_NE(page.find("order_id"), std::string::npos);
  EXPECT_NE(page.find("ix_totals"), std::string::npos);
  EXPECT_NE(page.find("tr_totals"), std::string::npos);
  EXPECT_NE(page.find("_src.html"), std::string::npos) << "the source link is offered";
  EXPECT_EQ(page.find("##"), std::string::npos) << page;
}

TEST_F(ViewPageTest, ObjectTypeTextOfViewsAndTableExpressions) {
  // Views and CTEs both use this template. With the object type as its only marker, two pages can
  // differ only in that text, which is what the first check asks for.
  Run().Templates.View = T("[##TemplateObjectType]");
  ViewDetailPtr view = objects_->View("v");
  ViewDetailPtr cte = AddCTE(*view, "totals");
  const std::string viewPage = Write(*view);
  const std::string ctePage = Page(cte->HTMLFileName());
  EXPECT_NE(viewPage, ctePage);
  EXPECT_NE(viewPage, "<none>");
  EXPECT_NE(ctePage, "<none>");
}

// A CTE's page follows its owner's; it is filed in the contents only when
// the run files local objects there, its example page comes either way.
TEST_F(ViewPageTest, TableExpressionPagesFollowTheirOwner) {
  // The setting changes between the passes while the contents keep their entries. The procedure
  // names usp_load and usp_filed make the display names differ, so the checks of each pass stand
  // on their own.
  for (const bool inContents : {false, true}) {
    generator_->Settings().IncludeTempObjectsInToC = inContents;
    ProcDetailPtr proc = objects_->Proc(inContents ? "usp_filed" : "usp_load");
    ViewDetailPtr cte = proc->CTEDetails()->Add(T("totals"));
    cte->ObjectType = kTypeCTE;
    // Set before the nested CTE is added, because AddCTE builds the nested suffix from this CTE's
    // key.
    cte->SetIndexKeySuffix(T("_") + proc->IndexKeyString());
    cte->Example = T("SELECT * FROM totals");
    ViewDetailPtr nested = AddCTE(*cte, "inner_totals");
    WriteProcHTML(*generator_, proc->Name, proc->HTMLFileName(), false, *proc);
    // Heading and contents entries carry the CTE's name together with its owner's, not the name
    // alone.
    const Text display = T("totals used in procedure:  ") + proc->Name;
    const std::string page = Page(cte->HTMLFileName());
    EXPECT_NE(page.find("<h1 class=\"clsObjectName\">" + platform::ToUtf8(display) + "</h1>"), std::string::npos)
        << page;
    EXPECT_TRUE(fs::exists(out_ / platform::ToUtf8(cte->HTMLFileName() + T("_EX.html"))));
    EXPECT_EQ(Filed("Views__Table expressions", display), inContents);
    EXPECT_EQ(Filed("Views", display), inContents);
    // The example follows the setting only in the contents; its page was already found on disk in
    // either pass.
    EXPECT_EQ(Filed("Views__Examples", display), inContents);
    EXPECT_TRUE(fs::exists(out_ / platform::ToUtf8(nested->HTMLFileName()))) << "nested CTE after its parent";
  }
}

// CTEs share their owner's source; each borrows it for its pages only. Its
// source page leads to the owner's at the line that defines it, and its
// part of the XML document leaves the source to the owner's.
TEST_F(ViewPageTest, TableExpressionSourcePageFromItsOwnersSource) {
  generator_->Settings().IncludeSource = true;
  ViewDetailPtr view = objects_->View("v");
  view->Source = T("CREATE VIEW v AS WITH totals AS (SELECT 1 AS a) SELECT a FROM totals");
  ViewDetailPtr cte = AddCTE(*view, "totals");
  // The CTE's own Source stays empty here. It gets a shared read-only copy of the view's text,
  // taken after view->Source was filled, and the writer draws on that while the CTE's pages are
  // made.
  cte->OwnerSource = std::make_shared<const Text>(view->Source);
  const std::string page = Write(*view);
  const std::string ctePage = Page(cte->HTMLFileName());
  EXPECT_NE(ctePage.find(platform::ToUtf8(SourcePageName(cte->HTMLFileName()))), std::string::npos)
      << ctePage;
  EXPECT_NE(Page(SourcePageName(cte->HTMLFileName())).find(platform::ToUtf8(SourcePageName(view->HTMLFileName())) + "#L1"),
            std::string::npos);
  EXPECT_TRUE(cte->XMLSource.empty());
  EXPECT_TRUE(cte->Source.empty()) << "the borrowed copy goes once the pages are written";
}

TEST_F(ViewPageTest, TableExpressionOfAnEncryptedViewShowsEncrypted) {
  generator_->Settings().IncludeSource = true;
  ViewDetailPtr view = objects_->View("v");
  // Only the view is marked as encrypted. The CTE has to take the flag over during the write,
  // which the check on cte->Encrypted shows.
  view->Encrypted = true;
  ViewDetailPtr cte = AddCTE(*view, "totals");
  // The owner's text is available and sources are switched on, so nothing but the encryption keeps
  // the source page from being written.
  cte->OwnerSource = std::make_shared<const Text>(T("CREATE VIEW v WITH ENCRYPTION AS WITH totals AS (SELECT 1 AS a) SELECT a FROM totals"));
  Write(*view);
  EXPECT_TRUE(cte->Encrypted);
  EXPECT_TRUE(cte->Source.empty());
  EXPECT_FALSE(fs::exists(out_ / platform::ToUtf8(cte->HTMLFileName() + T("_src.html"))));
}

TEST_F(ViewPageTest, FailureNamesTheViewAndItsPage) {
  // No such folder is created, so saving the page fails and the error has to say which view and
  // which page were concerned.
  generator_->Settings().DestinationPath = platform::PathText(out_ / "missing" / "folder");
  ViewDetailPtr view = objects_->View("dbo.lost");
  try {
    Write(*view);
    FAIL() << "no error";
  } catch (const platform::EngineError& error) {
    const std::string text = platform::ToUtf8(error.Description());
    EXPECT_EQ(text.rfind("HTMLGenerator::WriteViewHTML::", 0), 0u) << text;
    // The page name is spelled out and not asked of the view, so this check also holds the form of
    // the name in place.
    EXPECT_NE(text.find(" :: View [dbo.lost] located in file [4_1.html]."), std::string::npos) << text;
  }
}

TEST_F(ViewPageTest, WriteViewsWritesEveryViewPage) {
  ViewDetailPtr first = objects_->View("v1");
  ViewDetailPtr second = objects_->View("v2");
  // Goes through the views of the run by itself, without Write. Two views are needed to show that
  // it goes on after the first.
  WriteViews(*generator_, 0, 2);
  EXPECT_TRUE(fs::exists(out_ / platform::ToUtf8(first->HTMLFileName())));
  EXPECT_TRUE(fs::exists(out_ / platform::ToUtf8(second->HTMLFileName())));
  EXPECT_TRUE(Filed("Views", T("v2")));
}

}  // namespace
