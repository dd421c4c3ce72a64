// The sections that model lists render for the page writers: parameters,
// result sets, link lists, permissions, raised errors, columns and
// constraints.
#include <gtest/gtest.h>

#include "engine/model/ErrorDetails.h"
#include "engine/model/LinkDetails.h"
#include "engine/model/Permissions.h"
#include "engine/model/UDTDetails.h"
#include "engine/run/fragments/ErrorDetailsHTML.h"
#include "engine/run/fragments/LinkDetailsHTML.h"
#include "engine/run/fragments/ParameterDetailsHTML.h"
#include "engine/run/fragments/PermissionsHTML.h"
#include "engine/run/fragments/ResultSetsHTML.h"
#include "engine/run/fragments/TableDetailHTML.h"
#include "tests/engine/run/RunModelFixture.h"

namespace {

using platform::T;

// The search goes on after the whole match, so matches do not overlap: "aaa" holds "aa" once. The
// part must not be empty, or the search would never move on.
size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

// Adds types and self links to the run model of the base fixture. The types go into the run's own
// list, the one the tests hand to the renderers, so a column or parameter finds its type there by
// name.
class FragmentsTest : public RunModelTest {
 protected:
  fendrake::UDTDetails& Types() { return Run().Engine->UDTs(); }
  fendrake::UDTDetailPtr AddType(const std::string& name) {
    auto type = Types().Add(T(name));
    type->Name = T(name);
    return type;
  }
  // The self link a page builder makes for the object of its page.
  fendrake::LinkDetailPtr Self(const std::string& name, const std::string& key) {
    return selfList_.Add(T(name), T("its description"), T(key));
  }
  // Kept apart from the lists under test, so a self link cannot turn up in them or change their
  // counts.
  fendrake::LinkDetails selfList_;
};

TEST_F(FragmentsTest, ParameterSectionAndSyntax) {
  fendrake::ParameterDetails parameters;
  fendrake::ParameterSection section;
  section.Title = T("Parameters");
  section.VariableTitle = T("Variable");
  // Filled beforehand to show that the call replaces the text: an empty parameter list has to
  // clear it as well as return no section.
  platform::Text syntax = T("stale");
  EXPECT_EQ(Utf8(fendrake::HTMLLayoutWithRequiredAndOutput(*generator_, parameters, syntax, section)), "");
  EXPECT_EQ(Utf8(syntax), "");

  for (const char* name : {"a", "b", "c<d"}) {
    auto p = parameters.Add(T(name), T(""));
    p->Name = T(name);
    p->DataType = T("int");
  }
  // HTML folds a run of spaces into one, so the first of the two is expected as "&nbsp;" and the
  // gap stays visible.
  parameters.Item(T("a"))->Default = T("'x  y' < 3");
  const std::string html = Utf8(fendrake::HTMLLayoutWithRequiredAndOutput(*generator_, parameters, syntax, section));
  EXPECT_EQ(Utf8(syntax), "a, b, c&lt;d");
  EXPECT_NE(html.find("c&lt;d&nbsp;</td>"), std::string::npos);
  EXPECT_NE(html.find("'x&nbsp; y' &lt; 3"), std::string::npos);
  // Without the data type column no type cell is written.
  const std::string bare = Utf8(fendrake::HTMLLayoutWithoutDataType(*generator_, parameters, syntax, section));
  EXPECT_EQ(Count(bare, "clsTableBorderDataType"), 0u);
  // One type cell for each of the three parameters; the zero above shows that the shorter layout
  // leaves them out altogether.
  EXPECT_EQ(Count(html, "clsTableBorderDataType"), 3u);
}

TEST_F(FragmentsTest, ATypedParameterLinksTheTypeAndTheTypeListsTheUser) {
  auto phone = AddType("Phone");
  fendrake::ParameterDetails parameters;
  auto p = parameters.Add(T("number"), T(""));
  p->Name = T("number");
  p->DataType = T("dbo.Phone");  // the owner retry finds the type
  platform::Text syntax;

  struct Case {
    int32_t objectType;
    const char* name;
    bool listed;
  };
  const Case cases[] = {{fendrake::kTypeProcedure, "proc", true},
                        {fendrake::kTypeGenericBatch, "batch", false},
                        {fendrake::kTypeReport, "report", false}};
  // The link to the type appears for all three kinds of object, but only the procedure is entered
  // in the type's own list of users. The section holds plain pointers, so the self link is kept in
  // a local variable until the rendering is done.
  for (const auto& c : cases) {
    auto self = Self(c.name, "1_9");
    fendrake::ParameterSection section;
    section.Types = &Types();
    section.Self = self.get();
    section.ObjectType = c.objectType;
    const std::string html = Utf8(fendrake::HTMLLayoutWithRequiredAndOutput(*generator_, parameters, syntax, section));
    EXPECT_NE(html.find(Utf8(phone->HRef())), std::string::npos) << c.name;
    EXPECT_EQ(phone->ReferencingProcedures()->Exists(T(c.name)), c.listed) << c.name;
  }
  // The type is shared by all three rounds, so a batch or report listed by mistake under another
  // name would show here.
  EXPECT_EQ(phone->ReferencingProcedures()->Count(), 1);
}

TEST_F(FragmentsTest, LinkListsComeOutInKeyOrder) {
  fendrake::LinkDetails list;
  EXPECT_EQ(Utf8(fendrake::HTMLString(*generator_, list, T("Called procedures"), T("Name"), false)), "");
  // Added neither in order nor in reverse, so the order in the output cannot come from the order
  // of adding.
  list.Add(T("zeta"), T("last"), T("1_3"));
  list.Add(T("Alpha"), T("first"), T("1_1"));
  list.Add(T("mid<dle"), T(""));
  const std::string html = Utf8(fendrake::HTMLString(*generator_, list, T("Called procedures"), T("Name"), false));
  const size_t alpha = html.find(">Alpha</a>");
  const size_t middle = html.find("mid&lt;dle");
  const size_t zeta = html.find(">zeta</a>");
  ASSERT_NE(alpha, std::string::npos);
  ASSERT_NE(middle, std::string::npos);
  ASSERT_NE(zeta, std::string::npos);
  EXPECT_LT(alpha, middle);
  EXPECT_LT(middle, zeta);
  EXPECT_EQ(Utf8(list.Members().front()->ObjectName), "Alpha");  // the list stays sorted
}

TEST_F(FragmentsTest, PermissionsByStatementAndByRole) {
  fendrake::Permissions permissions;
  EXPECT_EQ(Utf8(fendrake::HTMLString(*generator_, permissions, T("Permissions granted"), false, true)), "");
  // Only SELECT gets a role, so the list holds one statement with a grantee and one without. The
  // angle brackets in the other name are there for the escaping check.
  auto select = permissions.Add(T("SELECT"), T("may read"));
  select->Roles()->Add(T("Auditors"), T(""), T("9_1"));
  permissions.Add(T("<EXEC>"), T(""));

  const std::string statements =
      Utf8(fendrake::HTMLString(*generator_, permissions, T("Permissions granted"), false, false));
  EXPECT_NE(statements.find("&lt;EXEC&gt;"), std::string::npos);
  // Looking for the escaped name alone would miss a second, raw copy; the raw name must be absent
  // as well.
  EXPECT_EQ(statements.find("<EXEC>"), std::string::npos);

  // The last argument chooses the view by role. The title lands in an attribute set in single
  // quotes, where a plain apostrophe would end it after "Owner", so it has to come out as "&#39;".
  const std::string byRole =
      Utf8(fendrake::HTMLString(*generator_, permissions, T("Owner's \"grants\""), false, true));
  EXPECT_EQ(Count(byRole, "<blockquote><table width='90%'"), 2u);
  EXPECT_NE(byRole.find("summary='Owner&#39;s &quot;grants&quot;'"), std::string::npos);
  // The role's key "9_1" becomes the page name 9_1.html in its link.
  EXPECT_NE(byRole.find("href=\"9_1.html\">Auditors</a>"), std::string::npos);
  EXPECT_NE(byRole.find("<blockquote class='clsObjectDescription'>may read"), std::string::npos);
}

TEST_F(FragmentsTest, RaisedErrorsShowSeverityAndStateExceptInFirebird) {
  fendrake::ErrorDetails errors;
  EXPECT_EQ(Utf8(fendrake::HTMLString(*generator_, errors, T(""))), "");
  auto raised = errors.Add(T("k"), false);
  raised->Id = 50000;
  raised->Text = T("stock < 0");
  raised->Severity = T("16");
  raised->State = T("1");
  const std::string tsql = Utf8(fendrake::HTMLString(*generator_, errors, T("")));
  EXPECT_NE(tsql.find("stock &lt; 0"), std::string::npos);
  EXPECT_NE(tsql.find("Severity"), std::string::npos);
  // The dialect is engine state and not an argument, so the first rendering has to be finished
  // before the switch. The same list is then rendered again, and only the dialect can account for
  // the difference.
  fendrake::SetEngineDialect(fendrake::kDialectFirebird);
  const std::string firebird = Utf8(fendrake::HTMLString(*generator_, errors, T("")));
  EXPECT_EQ(firebird.find("Severity"), std::string::npos);
  EXPECT_EQ(firebird.find("State"), std::string::npos);
}

TEST_F(FragmentsTest, TwoResultSetsGiveTwoTitledSections) {
  auto proc = AddProc("dbo.Report");
  auto orders = AddTable("dbo.Orders", "All orders");
  auto& sets = *proc->ResultSets();
  auto first = sets.Add(T("1"), T(""));
  first->Columns()->Add(T("o.*"), T("every column"));
  // The source is called Orders while the table is dbo.Orders; the section supplies the owner. The
  // source has no description, so the "All orders" expected below can only come from the table.
  first->DataSources()->Add(T("Orders"), T(""));
  auto second = sets.Add(T("2"), T("the totals"));
  second->Columns()->Add(T("total"), T(""));

  fendrake::ResultSetSection section;
  section.ObjectType = fendrake::kTypeProcedure;
  section.Owner = T("dbo");
  const std::string html = Utf8(fendrake::HTMLString(*generator_, sets, section));
  EXPECT_NE(html.find("Output Recordset 1"), std::string::npos);
  EXPECT_NE(html.find("Output Recordset 2"), std::string::npos);
  EXPECT_NE(html.find(Utf8(orders->HRef())), std::string::npos);
  EXPECT_NE(html.find("All orders"), std::string::npos);
  // The second set has no data sources: it ends with the no-source footer.
  EXPECT_EQ(html.substr(html.size() - 13), "</blockquote>");

  // With one set left the heading drops its number: a space entity follows "Output Recordset"
  // where the "1" stood.
  sets.Remove(T("2"));
  const std::string one = Utf8(fendrake::HTMLString(*generator_, sets, section));
  EXPECT_NE(one.find("Output Recordset&nbsp;"), std::string::npos);
}

// The rows of a wide set are written when the page is, a bounded stretch at
// a time, and make the same section as the joined text.
TEST_F(FragmentsTest, AWideSetsRowsAreWrittenInStretches) {
  auto proc = AddProc("dbo.Wide");
  auto orders = AddTable("dbo.Orders", "All orders");
  auto& sets = *proc->ResultSets();
  auto set = sets.Add(T("1"), T(""));
  // Gives c0 to c2999, enough rows to need several stretches. The column added after them shows
  // that the end of the set is not lost.
  for (int i = 0; i < 3000; ++i) set->Columns()->Add(T("c" + std::to_string(i)), T(""));
  set->Columns()->Add(T("o.*"), T("every column"));
  set->DataSources()->Add(T("Orders"), T(""));
  fendrake::ResultSetSection section;
  section.Owner = T("dbo");
  // Nothing is joined here yet: the rows are produced when Write runs, so the sets stay alive and
  // unchanged until then.
  const fendrake::PageFragment fragment = fendrake::ResultSetsFragment(*generator_, sets, section);
  std::string written;
  size_t stretches = 0;
  size_t longest = 0;
  fragment.Write([&](platform::TextView stretch) {
    ++stretches;
    // The length is counted in characters of the platform text, not in UTF-8 bytes; the limit
    // below is 16384 of them.
    longest = std::max(longest, stretch.size());
    written += Utf8(platform::Text(stretch));
  });
  EXPECT_GT(stretches, 5u);
  EXPECT_LT(longest, size_t{1} << 14);
  // Joining the stretches must give the same text as rendering in one piece, so no row may be
  // lost, doubled or altered where one stretch ends and the next begins.
  EXPECT_EQ(written, Utf8(fendrake::HTMLString(*generator_, sets, section)));
  EXPECT_NE(written.find(">c2999&nbsp;</td>"), std::string::npos);
  EXPECT_NE(written.find(">o.*&nbsp;</td>  <td class='clsTableBorder'>every column"), std::string::npos);
  EXPECT_NE(written.find(Utf8(orders->HRef())), std::string::npos);
}

TEST_F(FragmentsTest, DeclaredResultColumnsUseTheParameterLayout) {
  fendrake::ResultSets sets;
  auto set = sets.Add(T("1"), T(""));
  auto column = set->ParameterizedColumns()->Add(T("id"), T(""));
  column->Name = T("id");
  column->DataType = T("int");
  // A default section is enough, because this set has no data sources whose owner would have to be
  // known.
  const std::string html = Utf8(fendrake::HTMLString(*generator_, sets, fendrake::ResultSetSection{}));
  EXPECT_NE(html.find("id&nbsp;</td>"), std::string::npos);
  EXPECT_NE(html.find(" <blockquote> </blockquote>"), std::string::npos);
}

class TableFragmentsTest : public FragmentsTest {
 protected:
  // The type is stored as a name only; the link to a domain is made at rendering, from the list of
  // types passed in.
  fendrake::ColumnPtr AddColumn(fendrake::TableDetail& table, const std::string& name, const std::string& type) {
    auto column = table.Columns()->Add(T(name));
    column->DataType = T(type);
    return column;
  }
};

// Rendering also fills in the columns themselves. "amount" has no value and takes "0" and the
// nullability from its domain, while "fee" keeps its own "5". Both link to the domain, hence two
// links, and the domain lists the table as a user through the self link.
TEST_F(TableFragmentsTest, ColumnsTakeWhatTheirDomainSays) {
  auto domain = AddType("Money");
  domain->Default = T("0");
  domain->Nullable = true;
  auto table = AddTable("Ledger");
  auto amount = AddColumn(*table, "amount", "Money");
  amount->DefaultNull = true;
  auto own = AddColumn(*table, "fee", "Money");
  own->Value = T("5");
  auto self = Self("Ledger", "2_1");

  // Has to come before the rendering, since the domain's default is taken over only in this
  // dialect.
  fendrake::SetEngineDialect(fendrake::kDialectFirebird);
  const std::string html =
      Utf8(fendrake::ColumnHTMLLayout(*generator_, *table, &Types(), self.get(), fendrake::kTypeTable));
  EXPECT_EQ(Utf8(amount->Value), "0");
  EXPECT_TRUE(amount->Nullable);
  EXPECT_EQ(Utf8(own->Value), "5");
  EXPECT_EQ(Count(html, Utf8(domain->HRef())), 2u);
  EXPECT_TRUE(domain->ReferencingTables()->Exists(T("Ledger")));
}

TEST_F(TableFragmentsTest, OnlyFirebirdColumnsTakeTheDomainDefault) {
  auto domain = AddType("Money");
  domain->Default = T("0");
  auto table = AddTable("Ledger");
  auto amount = AddColumn(*table, "amount", "Money");
  // The returned text is not needed; the test looks at what the call leaves behind. The dialect is
  // the fixture's, and the self link is null, which the call has to accept.
  fendrake::ColumnHTMLLayout(*generator_, *table, &Types(), nullptr, fendrake::kTypeProcedure);
  EXPECT_EQ(Utf8(amount->Value), "");
  EXPECT_EQ(domain->ReferencingProcedures()->Count(), 0);  // columns list tables and functions only
}

TEST_F(TableFragmentsTest, ATableWithoutColumnsIsLoggedAndLeftOut) {
  auto table = AddTable("Empty");
  // Both the type list and the self link may be null. The missing columns are reported in the log
  // and not on the page, where the section is simply left out.
  EXPECT_EQ(Utf8(fendrake::ColumnHTMLLayout(*generator_, *table, nullptr, nullptr, fendrake::kTypeTable)), "");
  EXPECT_NE(LogText().find("Table [Empty] has been parsed with no columns."), std::string::npos);
  EXPECT_EQ(Utf8(fendrake::ConstraintHTMLLayout(*generator_, *table, nullptr)), "");
}

TEST_F(TableFragmentsTest, ConstraintRows) {
  auto customers = AddTable("dbo.Customers");
  auto table = AddTable("dbo.Orders");
  auto foreign = table->Constraints()->Add(T("FK_Customer"));
  foreign->ConstraintType = fendrake::kConstraintForeignKey;
  // The reference has no owner although the table is dbo.Customers, and the link must still be
  // found.
  foreign->ReferencedTable = T("Customers");
  foreign->Columns()->Add(T("customer"), T(""));
  // A second column in the key shows how the names are joined: both go into one cell with a line
  // break between them.
  foreign->Columns()->Add(T("region"), T(""));
  auto odd = table->Constraints()->Add(T("CK_Odd"));
  // A number the renderer has no caption for, so the row must still be written, with a substitute
  // caption.
  odd->ConstraintType = 7;
  odd->Value = T("([qty] > 0)");
  const std::string html =
      Utf8(fendrake::ConstraintHTMLLayout(*generator_, *table, Current().DocumentedTables.get()));
  EXPECT_NE(html.find("FOREIGN KEY"), std::string::npos);
  EXPECT_NE(html.find("customer <br/> region"), std::string::npos);
  EXPECT_NE(html.find(Utf8(customers->HRef())), std::string::npos);
  EXPECT_NE(html.find("Unknown"), std::string::npos);  // the formatter's caption for an empty type
  EXPECT_NE(html.find("([qty] &gt; 0)"), std::string::npos);
}

}  // namespace
