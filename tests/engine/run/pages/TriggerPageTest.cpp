/*
 * Tests the HTML page of a trigger: the caption and link for the object it is on, the summary, and
 * the contents groups that its flags lead to. A test adds a trigger to the run, sets flags on it,
 * writes it and inspects the page text and the contents. Some tests first replace the trigger
 * template by a bare marker, so that the page holds nothing but the text under test. Pages of
 * local tables and table expressions are produced by the same write as their trigger's page.
 */
#include "engine/run/pages/TriggerPage.h"

#include <filesystem>

#include "engine/model/ObjectTypes.h"
#include "engine/model/TOCDataGroup.h"
#include "engine/run/RunContext.h"
#include "tests/engine/run/pages/PageWriterFixture.h"

namespace {

using namespace fendrake;
using platform::T;

class TriggerPageTest : public PageWriterTest {
 protected:
  TriggerPageTest() : PageWriterTest("trigger-pages") {}

  // Flags have to be set on the trigger before this call, since both the page and the contents
  // entries are made from them here.
  std::string Write(TriggerDetail& trigger) {
    WriteTriggerHTML(*generator_, trigger.Name, trigger.HTMLFileName(), false, trigger);
    return Page(trigger.HTMLFileName());
  }
  // A plain search that minds case, used for text whose place on the page does not matter.
  static bool Has(const std::string& page, const std::string& text) { return page.find(text) != std::string::npos; }
};

const char* const kEventGroups[] = {"Triggers__On delete", "Triggers__On insert", "Triggers__On update"};

// The object line reads "On table: <link>", and the summary shows the
// caption, the object and each event.
TEST_F(TriggerPageTest, TriggerOnATableOfTheRunLinksToItsPage) {
  // The table is in the run before the trigger is written; without it the object line would show
  // the bare name, as for dbo.Elsewhere in the next test.
  TableDetailPtr table = objects_->Table("dbo.Orders");
  TriggerDetailPtr trigger = objects_->Trigger("trg_orders", "dbo.Orders");
  trigger->Insert = true;
  trigger->TriggerType = kTriggerAfter;
  const std::string page = Write(*trigger);
  const std::string href = platform::ToUtf8(table->HTMLFileName());
  EXPECT_TRUE(Has(page, "On table: <a")) << page;
  EXPECT_TRUE(Has(page, href)) << page;
  EXPECT_TRUE(Filed("Triggers", T("trg_orders")));
  EXPECT_TRUE(Filed("Triggers__On insert", T("trg_orders")));
  EXPECT_TRUE(Filed("Triggers__After table changes", T("trg_orders")));
  EXPECT_FALSE(Filed("Triggers__On delete", T("trg_orders")));
  EXPECT_FALSE(Filed("Triggers__On update", T("trg_orders")));
  // One flag or a known trigger type is enough to keep a trigger out of the uncategorized group.
  EXPECT_FALSE(Filed("Triggers__Uncategorized", T("trg_orders")));
}

TEST_F(TriggerPageTest, ObjectCaptionFollowsTheKindOfTheObject) {
  objects_->View("dbo.vOrders");
  // For a synonym the caption follows BaseObjectType and not the synonym itself. A view and a CTE
  // both give "On view: ", while 99 falls through to the general "On object: ".
  objects_->Synonym("dbo.sOrders", "dbo.vOrders")->BaseObjectType = kTypeView;
  objects_->Synonym("dbo.sCte", "x")->BaseObjectType = kTypeCTE;
  objects_->Synonym("dbo.sRemote", "srv.db.dbo.t")->BaseObjectType = 99;
  // dbo.Elsewhere is not added to the run, so its name is expected directly after the caption,
  // with no link markup between them.
  struct Case {
    const char* Object;
    const char* Caption;
  } cases[] = {{"dbo.vOrders", "On view: "},
               {"dbo.sOrders", "On view: "},
               {"dbo.sCte", "On view: "},
               {"dbo.sRemote", "On object: "},
               {"dbo.Elsewhere", "On object: dbo.Elsewhere"}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Object);
    // The counter gives the triggers the names tr0 to tr4, so each case writes a trigger of its
    // own.
    TriggerDetailPtr trigger = objects_->Trigger(("tr" + std::to_string(n++)).c_str(), c.Object);
    EXPECT_TRUE(Has(Write(*trigger), c.Caption));
  }
}

// An insert-only trigger: the summary marks insert alone, and only the
// insert group holds it.
TEST_F(TriggerPageTest, InsertOnlyTriggerShowsInsertAlone) {
  // With the template cut down to one marker in brackets, the whole page can be compared for
  // equality, and any stray text would fail the test.
  Run().Templates.Trigger = T("[##TemplateSummary]");
  TriggerDetailPtr trigger = objects_->Trigger("tr_ins", "dbo.Elsewhere");
  trigger->Insert = true;
  const std::string page = Write(*trigger);
  vossary::General& formatter = Run().Engine->Formatter();
  // Of the three event flags only the last, for insert, is set. TriggerType was left alone on this
  // trigger, hence the text for an unknown type. The expected text comes from the run's own
  // formatter, so the test pins which values reach the summary and not its wording.
  const Text expected = formatter.Trigger().Summary(formatter.OnObject(), T("dbo.Elsewhere"), false, false, true,
                                                    formatter.Trigger().Unknown());
  EXPECT_EQ(page, "[" + platform::ToUtf8(expected) + "]");
  for (const char* group : kEventGroups) {
    // The conversion to std::string makes this a comparison of characters; two const char pointers
    // would be compared by address.
    EXPECT_EQ(Filed(group, T("tr_ins")), std::string(group) == "Triggers__On insert") << group;
  }
}

TEST_F(TriggerPageTest, OnlyTheFirstSummaryMarkerIsFilledAndWithCase) {
  // The first marker differs in case and has to stay as it is, the second is replaced by markup
  // starting with "<", and the third, though spelled like the second, is left in the page.
  Run().Templates.Trigger = T("[##templatesummary][##TemplateSummary][##TemplateSummary]");
  TriggerDetailPtr trigger = objects_->Trigger("tr", "t");
  const std::string page = Write(*trigger);
  EXPECT_EQ(page.rfind("[##templatesummary][<", 0), 0u) << page;
  EXPECT_TRUE(Has(page, "][##TemplateSummary]")) << page;
}

// Set is a plain function pointer, which the lambdas in the table can convert to because they
// capture nothing.
struct GroupCase {
  const char* Name;
  void (*Set)(TriggerDetail&);
  const char* Group;
};

TEST_F(TriggerPageTest, ContentsGroupsFollowWhatTheTriggerDoes) {
  const GroupCase cases[] = {
      {"plain", [](TriggerDetail&) {}, "Triggers__Uncategorized"},
      {"secret", [](TriggerDetail& t) { t.Encrypted = true; }, "Triggers__Encrypted"},
      {"del", [](TriggerDetail& t) { t.Delete = true; }, "Triggers__On delete"},
      {"upd", [](TriggerDetail& t) { t.Update = true; }, "Triggers__On update"},
      {"for", [](TriggerDetail& t) { t.TriggerType = kTriggerFor; }, "Triggers__After table changes"},
      {"instead", [](TriggerDetail& t) { t.TriggerType = kTriggerInsteadOf; }, "Triggers__Instead of table changes"},
      {"before", [](TriggerDetail& t) { t.TriggerType = kTriggerBefore; }, "Triggers__Before table changes"},
      {"dyn", [](TriggerDetail& t) { t.DynamicContent = true; }, "Triggers__Dynamic content"},
      {"exec", [](TriggerDetail& t) { t.Executes = true; }, "Triggers__Executes procedures"},
      {"mod", [](TriggerDetail& t) { t.ChangesData = true; }, "Triggers__Modifies data"},
      {"tran", [](TriggerDetail& t) { t.Transactional = true; }, "Triggers__Transactional"},
      {"cur", [](TriggerDetail& t) { t.UsesCursors = true; }, "Triggers__Cursors"},
  };
  // Each trigger gets a single change, so its group can be traced to that one flag: "del" sets
  // Delete and has to be in "Triggers__On delete" but not in "Triggers__Uncategorized". Only
  // "plain", which sets nothing, is expected there.
  for (const GroupCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TriggerDetailPtr trigger = objects_->Trigger(c.Name, "t");
    c.Set(*trigger);
    Write(*trigger);
    EXPECT_TRUE(Filed(c.Group, T(c.Name)));
    EXPECT_TRUE(Filed("Triggers", T(c.Name)));
    EXPECT_EQ(Filed("Triggers__Uncategorized", T(c.Name)), std::string(c.Name) == "plain");
  }
}

TEST_F(TriggerPageTest, LocalTablesAndTableExpressionsGetPagesOfTheirOwn) {
  TriggerDetailPtr trigger = objects_->Trigger("dbo.trLocal", "t");
  TableDetailPtr work = trigger->TableDetails()->Add(T("#work"), T(""), true, kLocalityLocalTemporary);
  // The suffix ties the key of the local object to its trigger and is in place before the page
  // name is asked for. The CTE below is treated the same way.
  work->SetIndexKeySuffix(T("_") + trigger->IndexKeyString());
  ViewDetailPtr cte = trigger->CTEDetails()->Add(T("c"));
  cte->ObjectType = kTypeCTE;
  cte->SetIndexKeySuffix(T("_") + trigger->IndexKeyString());
  Write(*trigger);
  // The words between the local name and the trigger's name are taken from the formatter, so a
  // change of wording does not break the checks.
  const std::string used = platform::ToUtf8(Run().Engine->Formatter().UsedInTrigger());
  EXPECT_TRUE(Has(Page(work->HTMLFileName()), "#work" + used + " dbo.trLocal"));
  EXPECT_TRUE(Has(Page(cte->HTMLFileName()), "c" + used + " dbo.trLocal"));
}

}  // namespace
