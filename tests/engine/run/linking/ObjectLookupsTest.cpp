// Finding what a name in SQL means from an object's page, and the links,
// descriptions and link bars made from it.
#include "engine/run/linking/ObjectLookups.h"

#include <gtest/gtest.h>

#include "engine/model/TOCDataGroup.h"
#include "engine/model/TOCSections.h"
#include "engine/run/linking/OwnerContext.h"
#include "fendrake/Attributes.h"
#include "tests/engine/run/RunModelFixture.h"

namespace {

using fendrake::DocumentedObjectPtr;
using platform::T;

class ObjectLookupsTest : public RunModelTest {
 protected:
  fendrake::HTMLGenerator& G() { return *generator_; }
  // The result and the object are separate answers: a lookup can hand back an object and still
  // return false.
  bool IsRowSource(const std::string& name, DocumentedObjectPtr& found) {
    return fendrake::FindTableView(G(), T(name), found);
  }
  // Both optional arguments are null, so the link depends only on the model, the name and the
  // owner of the page.
  std::string Link(const std::string& name, const std::string& owner) {
    return Utf8(fendrake::GetTableViewHyperLink(G(), T(name), T(owner), nullptr, nullptr));
  }
};

// The names are chosen to overlap. dbo.Totals is both a function and a synonym, dbo.Alias is only
// a synonym, and of the two procedures only dbo.Rows has a result set. Running the same names
// under several dialects shows which kinds each one accepts as a row source.
TEST_F(ObjectLookupsTest, RowSourcesDependOnTheDialect) {
  auto table = AddTable("dbo.Orders");
  auto function = AddFunction("dbo.Totals");
  auto synonymOnly = AddSynonym("dbo.Alias");
  AddSynonym("dbo.Totals");
  auto selectable = AddProc("dbo.Rows");
  selectable->ResultSets()->Add(T("1"), T(""));
  auto plain = AddProc("dbo.Plain");

  struct Case {
    int32_t dialect;
    const char* name;
    bool result;
    // Compared by identity, so that a function and a synonym of the same name cannot be taken for
    // each other.
    DocumentedObjectPtr expected;
  };
  // Under SQL Server dbo.Rows is no row source, while Firebird and SQL Anywhere accept it for its
  // result set. Firebird does not accept the function dbo.Totals, and SQL Anywhere does, but it
  // passes over the synonym dbo.Alias.
  const Case cases[] = {
      {fendrake::kDialectSqlServer2000, "Orders", true, table},  // the "dbo." retry of the collection
      {fendrake::kDialectSqlServer2000, "dbo.Totals", true, function},  // a function wins over a synonym
      {fendrake::kDialectSqlServer2005, "dbo.Alias", true, synonymOnly},
      {fendrake::kDialectSqlServer2000, "dbo.Rows", false, nullptr},
      {fendrake::kDialectFirebird, "dbo.Rows", true, selectable},
      {fendrake::kDialectFirebird, "dbo.Plain", false, plain},  // handed back, but no row source
      {fendrake::kDialectFirebird, "dbo.Totals", false, nullptr},
      {fendrake::kDialectSqlAnywhere, "dbo.Totals", true, function},
      {fendrake::kDialectSqlAnywhere, "dbo.Rows", true, selectable},
      {fendrake::kDialectSqlAnywhere, "dbo.Alias", false, nullptr},
  };
  for (const auto& c : cases) {
    fendrake::SetEngineDialect(c.dialect);
    // Declared anew for each case, since an object left from the case before could pass for a
    // result of this one.
    DocumentedObjectPtr found;
    EXPECT_EQ(IsRowSource(c.name, found), c.result) << c.dialect << " " << c.name;
    EXPECT_EQ(found, c.expected) << c.dialect << " " << c.name;
  }
}

TEST_F(ObjectLookupsTest, FindObjectTakesTheKindsInOrder) {
  auto view = AddView("dbo.Shared");
  AddProc("dbo.Shared");
  auto trigger = AddTrigger("dbo.trg");
  DocumentedObjectPtr found;
  // The view and the procedure are both stored as dbo.Shared, and the view has to win. The bare
  // name reaches them through the same "dbo." retry that tables have.
  EXPECT_TRUE(fendrake::FindObject(G(), T("Shared"), found));
  EXPECT_EQ(found, view);
  EXPECT_TRUE(fendrake::FindObject(G(), T("dbo.trg"), found));
  EXPECT_EQ(found, trigger);
  EXPECT_FALSE(fendrake::FindObject(G(), T("nothing"), found));
  EXPECT_EQ(found, trigger);  // a miss leaves it as it was
}

// The table behind the name exists and the page's owner matches, so the database part alone is
// what prevents a match. Each routine then falls back in its own way: false, the name as text, or
// a non-breaking blank for the description.
TEST_F(ObjectLookupsTest, AThreePartNameNeverResolves) {
  AddTable("dbo.Orders", "All orders");
  EXPECT_FALSE(fendrake::IsTableView(G(), T("db.dbo.Orders"), T("dbo")));
  EXPECT_EQ(Link("db.dbo.Orders", "dbo"), "db.dbo.Orders");
  EXPECT_EQ(Utf8(fendrake::GetObjectHyperLink(G(), T("db.dbo.Orders"), T("dbo"))), "db.dbo.Orders");
  EXPECT_EQ(Utf8(fendrake::GetTableViewDescription(G(), T("db.dbo.Orders"), T("dbo"))), "&nbsp;");
  // The same name without its database part resolves.
  EXPECT_TRUE(fendrake::IsTableView(G(), T("dbo.Orders"), T("dbo")));
  EXPECT_EQ(Utf8(fendrake::GetTableViewDescription(G(), T("dbo.Orders"), T("dbo"))), "All orders");
}

TEST_F(ObjectLookupsTest, TheContextOwnerQualifiesBareNames) {
  auto sales = AddTable("sales.Orders");
  // A bare name on a page of an object owned by sales means sales.Orders.
  EXPECT_EQ(Link("Orders", "sales"), Utf8(sales->HRef()));
  // Without regard to case unless names are case sensitive.
  EXPECT_EQ(Link("Sales.Orders", "sales"), Utf8(sales->HRef()));
  EXPECT_EQ(Link("Missing", "sales"), "Missing");
  // With the owner of the page, the bare name is tried first.
  auto bare = AddTable("Orders");
  // The same call gave sales.Orders above. The page's owner is taken off first, which leaves
  // Orders, and that table now exists. It therefore has to be added after the earlier checks, or
  // they would find it too.
  EXPECT_EQ(Link("Sales.Orders", "sales"), Utf8(bare->HRef()));
  EXPECT_EQ(Link("sales.Orders", "sales"), Utf8(bare->HRef()));
  // Only the owner of the page is taken off. With another owner the name stays whole and does not
  // fall back to the bare Orders.
  EXPECT_EQ(Link("other.Orders", "sales"), "other.Orders");
}

// The two routines disagree on purpose of this check: a procedure that returns no rows counts for
// IsTableView but gets no link. Code that asks IsTableView first can't rely on a link to follow.
TEST_F(ObjectLookupsTest, FirebirdProceduresWithoutResultSetsAreTablesOnlyForIsTableView) {
  fendrake::SetEngineDialect(fendrake::kDialectFirebird);
  AddProc("Plain");
  EXPECT_TRUE(fendrake::IsTableView(G(), T("Plain"), T("")));
  EXPECT_EQ(Link("Plain", ""), "Plain");
}

TEST_F(ObjectLookupsTest, ColumnReferencesLinkTheirQualifier) {
  // A list of its own, apart from the model. #work can be found only because the list is passed to
  // the call.
  fendrake::TableDetails own;
  auto temp = own.Add(T("#work"), T(""), true, 0);
  auto table = AddTable("dbo.Orders");
  auto link = [&](const char* key) {
    return Utf8(fendrake::GetReferencedTableViewHyperLink(G(), T(key), T("dbo"), &own, nullptr));
  };
  // Only the part before the dot becomes a link, and ".*" follows it as text. Orders is first
  // completed with the owner dbo.
  EXPECT_EQ(link("#work.*"), Utf8(temp->HRef()) + ".*");
  EXPECT_EQ(link("Orders.*"), Utf8(table->HRef()) + ".*");
  EXPECT_EQ(link("*"), "*");
  // The qualifier o names nothing, so the whole text is escaped. Of two blanks in a row the first
  // becomes non-breaking, which keeps a browser from merging them.
  EXPECT_EQ(link("o.a  <b>"), "o.a&nbsp; &lt;b&gt;");
  EXPECT_EQ(link("x.*"), "x.*");
}

TEST_F(ObjectLookupsTest, NamesAreEscapedOnceWhereTheyEnterThePage) {
  auto odd = AddTable("dbo.[a<b & \"c\"]");
  // The brackets are dropped and the special characters become entities. A second escaping would
  // turn "&lt;" into "&amp;lt;", which the exact comparison would catch.
  EXPECT_EQ(Utf8(odd->HRef()), "<a href=\"2_1.html\">dbo.a&lt;b &amp; &quot;c&quot;</a>");
  EXPECT_EQ(Link("dbo.[a<b & \"c\"]", "dbo"), Utf8(odd->HRef()));
  // A name that links nowhere is text: escaped, blanks kept.
  EXPECT_EQ(Link("dbo.[x  <y>]", "dbo"), "dbo.[x&nbsp; &lt;y&gt;]");
}

TEST_F(ObjectLookupsTest, SeeAlsoListings) {
  fendrake::Attributes list;
  // An empty list and a null one both give an empty text, so callers need not tell them apart.
  EXPECT_EQ(Utf8(fendrake::GetSeeAlsoListing(G(), &list)), "");
  EXPECT_EQ(Utf8(fendrake::GetSeeAlsoListing(G(), nullptr)), "");
  // The blank at the end of the name must not reach the link text, and the key 2_1 becomes the
  // page 2_1.html.
  list.Add(T("dbo.Orders "), T("2_1"));
  EXPECT_EQ(Utf8(fendrake::GetSeeAlsoListing(G(), &list)),
            "<a class=\"clsSectionLink\"  href=\"2_1.html\">dbo.Orders</a>");
  // The separator stands between entries only, so it first appears with the second one.
  list.Add(T("a&b"), T("1_4"));
  EXPECT_EQ(Utf8(fendrake::GetSeeAlsoListing(G(), &list)),
            "<a class=\"clsSectionLink\"  href=\"2_1.html\">dbo.Orders</a>"
            "&nbsp;<font class=\"clsSectionLink\">|</font> "
            "<a class=\"clsSectionLink\"  href=\"1_4.html\">a&amp;b</a>");
  // The same list is now written as numbered parameters, counted from 1, each with the name and
  // the page joined by a semicolon. No separator is written in this form.
  G().Settings().ClassicOutput = true;
  EXPECT_EQ(Utf8(fendrake::GetSeeAlsoListing(G(), &list)),
            "<PARAM NAME=\"Item1\" VALUE=\"dbo.Orders;2_1.html\">"
            "<PARAM NAME=\"Item2\" VALUE=\"a&amp;b;1_4.html\">");
}

class AppliesToListingTest : public ObjectLookupsTest {
 protected:
  // Overrides the base set-up, which therefore has to be called here, before anything of this
  // class is filled.
  void SetUp() override {
    ObjectLookupsTest::SetUp();
    sections_.Add(T("All"), T(""), false, 0);
    // The part up to the double underscore is left out of the displayed text but stays in the name
    // of the page.
    sections_.Add(T("X__Cost Centres"), T(""), false, 0);
    sections_.Add(T("Source"), T(""), false, 0);
    // A display text replaces the key on the page only; the link still goes to Finance_at.html.
    sections_.Add(T("Finance"), T(""), false, 0)->DisplayText = T("Money & more");
    sections_.Add(T("Other"), T(""), false, 0);
    // Other gets no list, so it must not be listed. All and Source do hold the object and are
    // still left out of every listing below.
    for (const char* key : {"All", "X__Cost Centres", "Source", "Finance"}) {
      groups_.AddDatumToGroup(T(key), T("dbo.Orders"), T("2_1.html"), 2, T("2_1"), 0, false);
    }
  }
  // The counter is passed by reference and raised by one for each section listed, so a caller can
  // carry it from one listing to the next.
  std::string Listing(int32_t& number, bool leading) {
    return Utf8(fendrake::GetAppliesToListing(G(), number, sections_, groups_, T("dbo.Orders"), leading));
  }
  fendrake::TOCSections sections_;
  fendrake::TOCDataGroup groups_;
};

TEST_F(AppliesToListingTest, ModernLinksNameTheSectionPage) {
  int32_t number = 0;
  // Four lists hold the object, but All and Source are skipped, so two links remain and the
  // counter goes from 0 to 2. The blank in the page's name becomes %20 in the address, while the
  // text keeps it.
  EXPECT_EQ(Listing(number, false),
            "<a class=\"clsSectionLink\" href=\"X__Cost%20Centres_at.html\">Cost Centres</a>"
            "&nbsp;<font class=\"clsSectionLink\">| </font>"
            "<a class=\"clsSectionLink\" href=\"Finance_at.html\">Money &amp; more</a>");
  EXPECT_EQ(number, 2);
  // Searching backwards from position 0 tests how the text begins: with leading set, the separator
  // comes before the first link as well.
  EXPECT_EQ(Listing(number, true).rfind("&nbsp;<font class=\"clsSectionLink\">| </font><a", 0), 0u);
  // Without a matching section the leading separator is left out too, so no stray bar is written.
  EXPECT_EQ(Utf8(fendrake::GetAppliesToListing(G(), number, sections_, groups_, T("none"), true)), "");
}

TEST_F(AppliesToListingTest, ClassicItemsCountOnAcrossCalls) {
  G().Settings().ClassicOutput = true;
  // Starting from 3, the two sections become Item4 and Item5 and the counter ends at 5. In this
  // form the blank in the page's name is not encoded.
  int32_t number = 3;
  EXPECT_EQ(Listing(number, false),
            "<PARAM NAME=\"Item4\" VALUE=\"Cost Centres;X__Cost Centres_at.html\">"
            "<PARAM NAME=\"Item5\" VALUE=\"Money &amp; more;Finance_at.html\">");
  EXPECT_EQ(number, 5);
}

// A section finds its list whatever the letter case of either key; a list
// no section names, and a section of another list, list nothing.
TEST_F(AppliesToListingTest, SectionsFindTheirListsWithoutRegardToCase) {
  groups_.AddDatumToGroup(T("OTHER"), T("DBO.orders"), T("2_1.html"), 2, T("2_1"), 0, false);
  groups_.AddDatumToGroup(T("Nowhere"), T("dbo.Orders"), T("2_1.html"), 2, T("2_1"), 0, false);
  // A second object in the Finance list. It must not add a further Finance link to the listing of
  // dbo.Orders, so the count below is 3: two from the set-up and Other.
  groups_.AddDatumToGroup(T("Finance"), T("dbo.Other"), T("2_2.html"), 2, T("2_2"), 0, false);
  int32_t number = 0;
  EXPECT_EQ(Listing(number, false),
            "<a class=\"clsSectionLink\" href=\"X__Cost%20Centres_at.html\">Cost Centres</a>"
            "&nbsp;<font class=\"clsSectionLink\">| </font>"
            "<a class=\"clsSectionLink\" href=\"Finance_at.html\">Money &amp; more</a>"
            "&nbsp;<font class=\"clsSectionLink\">| </font>"
            "<a class=\"clsSectionLink\" href=\"Other_at.html\">Other</a>");
  EXPECT_EQ(number, 3);
  EXPECT_EQ(Utf8(fendrake::GetAppliesToListing(G(), number, sections_, groups_, T("dbo.other"), false)),
            "<a class=\"clsSectionLink\" href=\"Finance_at.html\">Money &amp; more</a>");
}

// A section whose key has outer blanks (set after it was added) finds the
// list stored under the key without them, at either end.
TEST_F(AppliesToListingTest, ASectionsKeyIsTrimmedToFindItsList) {
  // The section is added under the trimmed key, and only then is its Key field given the blanks.
  for (const char* key : {" Lead", "Tail  ", " Both "}) {
    sections_.Add(platform::TrimBlanks(T(key)), T(""), false, 0)->Key = T(key);
  }
  for (const char* list : {"Lead", "Tail", "Both"}) {
    groups_.AddDatumToGroup(T(list), T("dbo.Solo"), T("2_3.html"), 2, T("2_3"), 0, false);
  }
  int32_t number = 0;
  const std::string listing =
      Utf8(fendrake::GetAppliesToListing(G(), number, sections_, groups_, T("dbo.Solo"), false));
  EXPECT_EQ(number, 3) << listing;
  // The blanks are ignored when the list is looked up but kept in the page's name, each as %20, so
  // "Tail  " gives Tail%20%20_at.html. The quotes in the searched text fix both ends of the name.
  for (const char* page : {"\"%20Lead_at.html\"", "\"Tail%20%20_at.html\"", "\"%20Both%20_at.html\""}) {
    EXPECT_NE(listing.find(page), std::string::npos) << page << "\n" << listing;
  }
}

struct OwnerCase {
  fendrake::OwnerContextRule rule;
  const char* name;
  const char* context;
  // The names to look up, in the order they are tried. An empty list means that no lookup is made
  // at all.
  std::vector<std::string> candidates;
};

TEST(OwnerContextTest, CandidatesFollowTheRoutinesOrder) {
  using R = fendrake::OwnerContextRule;
  // The rules differ most when the owner is foreign or missing. For x.t on a page of o,
  // IsTableView tries t, while TableViewHyperLink keeps x.t. For o.t without a page owner,
  // ValidateDataSource tries only t, ValidateReportDataSource only o.t, and ValidateRoles both,
  // the full name first.
  const OwnerCase cases[] = {
      {R::IsTableView, "db.o.t", "o", {}},
      {R::IsTableView, "o.t", "O", {"t", "o.t"}},
      {R::IsTableView, "x.t", "o", {"t"}},
      {R::IsTableView, "t", "o", {"o.t", "t"}},
      {R::IsTableView, "t", "", {"t"}},
      {R::TableViewHyperLink, "x.t", "o", {"x.t"}},
      {R::ObjectHyperLink, "o.t", "o", {"t"}},
      {R::TableViewDescription, "t", "o", {"o.t", "t"}},
      {R::TableViewDescription, "x.t", "o", {"x.t"}},
      {R::ValidateDataSource, "db.o.t", "o", {"db.o.t", "t"}},
      {R::ValidateDataSource, "o.t", "", {"t"}},
      {R::ValidateReportDataSource, "o.t", "", {"o.t"}},
      {R::ValidateRoles, "o.t", "", {"o.t", "t"}},
      {R::ValidateRoles, "[o].t", "o", {"[o].t", "t"}},
  };
  for (const auto& c : cases) {
    const auto names = fendrake::ResolveOwnerContext(c.rule, T(c.name), T(c.context), false, T(""));
    std::vector<std::string> got;
    for (const auto& n : names.Candidates) got.push_back(platform::ToUtf8(n));
    // Comparing whole lists checks the order as well as the names, since the first candidate that
    // exists decides which object is found.
    EXPECT_EQ(got, c.candidates) << static_cast<int>(c.rule) << " " << c.name << " / " << c.context;
  }
  // Owners compare exactly when names are case sensitive.
  const auto exact = fendrake::ResolveOwnerContext(R::IsTableView, T("O.t"), T("o"), true, T(""));
  // O and o are now two owners. Without case sensitivity the second case above treats the same
  // difference as a match and tries t before o.t.
  EXPECT_EQ(exact.Case, fendrake::OwnerContextCase::OwnerDiffers);
}

}  // namespace
