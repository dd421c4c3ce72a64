// The pages of user defined types, synonyms, roles and system messages.
#include <filesystem>

#include "engine/model/ErrorDetails.h"
#include "engine/model/Roles.h"
#include "engine/model/TOCDataGroup.h"
#include "engine/model/UDTDetails.h"
#include "engine/run/RunContext.h"
#include "engine/run/pages/ListWriters.h"
#include "engine/run/pages/MessagePage.h"
#include "engine/run/pages/RolePage.h"
#include "engine/run/pages/SynonymPage.h"
#include "engine/run/pages/TypePage.h"
#include "engine/support/EngineDialect.h"
#include "tests/engine/run/pages/PageWriterFixture.h"

namespace {

using namespace fendrake;
using platform::T;
using platform::ToUtf8;

// The search goes on one character after each hit, so overlapping hits count too: "aa" is found
// twice in "aaa". The part must not be empty, as that would match at every position.
size_t Occurrences(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// Helpers that add one object to the run, and overloads of Write that pick the page writer by the
// type of the detail. The objects live in different places: types in the engine's own list, roles
// in the current model and messages beside it, in the model that holds it. Each Write returns the
// finished page as text, so tests set every field first.
class TypePagesTest : public PageWriterTest {
 protected:
  TypePagesTest() : PageWriterTest("type-pages") {}

  UDTDetailPtr Type(const char* name, const char* base) {
    // Name is set in addition to the name given to Add, because Write hands that field to the page
    // writer. The helpers for roles and messages do the same.
    UDTDetailPtr type = Run().Engine->UDTs().Add(T(name), T(""));
    type->Name = T(name);
    type->BaseTypeName = T(base);
    return type;
  }
  std::string Write(UDTDetail& type) {
    WriteUDTHTML(*generator_, type.Name, type.HTMLFileName(), false, type);
    return Page(type.HTMLFileName());
  }
  std::string Write(SynonymDetail& synonym) {
    WriteSynonymHTML(*generator_, synonym.Name, synonym.HTMLFileName(), false, synonym);
    return Page(synonym.HTMLFileName());
  }
  RolePtr Role(const char* name, const char* description) {
    RolePtr role = Run().Model.Current.Roles->Add(T(name), T(description));
    role->Name = T(name);
    return role;
  }
  // The parameter type needs its namespace, since the helper function Role above hides the type of
  // that name inside this class.
  std::string Write(fendrake::Role& role) {
    WriteRoleHTML(*generator_, role.Name, role.HTMLFileName(), false, role);
    return Page(role.HTMLFileName());
  }
  ErrorDetailPtr Message(const char* name, const char* text) {
    ErrorDetailPtr message = Run().Model.SystemMessages->Add(T(name), true);
    message->Name = T(name);
    message->Text = T(text);
    return message;
  }
  std::string Write(ErrorDetail& message) {
    WriteMessageHTML(*generator_, message.Name, message.HTMLFileName(), false, message);
    return Page(message.HTMLFileName());
  }
};

TEST_F(TypePagesTest, ATypePageListsTheObjectsThatUseItAndItsDefinition) {
  UDTDetailPtr phone = Type("Phone", "varchar(20)");
  phone->User = T("dbo");
  ProcDetailPtr proc = objects_->Proc("dbo.usp_call");
  TableDetailPtr table = objects_->Table("dbo.Customers");
  // The references go in by name only. The procedure and the table exist in the run, so the page
  // can link to theirs, while dbo.vGone does not exist and must not keep the page from being
  // completed.
  phone->ReferencingProcedures()->Add(T("dbo.usp_call"), T(""), T(""));
  phone->ReferencingTables()->Add(T("dbo.Customers"), T(""), T(""));
  phone->ReferencingViews()->Add(T("dbo.vGone"), T(""), T(""));
  const std::string page = Write(*phone);
  EXPECT_NE(page.find("<h1 class=\"clsObjectName\">Phone</h1>"), std::string::npos) << page;
  EXPECT_NE(page.find(ToUtf8(proc->HTMLFileName())), std::string::npos) << page;
  EXPECT_NE(page.find(ToUtf8(table->HTMLFileName())), std::string::npos) << page;
  EXPECT_NE(page.find("varchar(20)"), std::string::npos);
  EXPECT_NE(page.find("dbo"), std::string::npos);
  // Nothing of the template is left showing, the syntax line neither.
  EXPECT_EQ(page.find("##"), std::string::npos) << page;
  EXPECT_TRUE(Filed("User defined types", T("Phone")));
}

TEST_F(TypePagesTest, ADomainPageShowsDefaultAndConstraintAsText) {
  // The dialect is switched before the type is added and written, so the page is made as that of a
  // Firebird domain with its default and constraint.
  SetEngineDialect(kDialectFirebird);
  UDTDetailPtr qty = Type("D_QTY", "INTEGER");
  qty->Default = T("0");
  qty->Constraint = T("(VALUE >= 0 AND VALUE < 10)");
  const std::string page = Write(*qty);
  // The constraint has to be escaped on its way into the page: "VALUE < 10" becomes "VALUE &lt;
  // 10". The first check finds the escaped sign and the second makes sure that the raw text is not
  // there as well.
  EXPECT_NE(page.find("&lt;"), std::string::npos) << page;
  EXPECT_EQ(page.find("VALUE < 10"), std::string::npos) << page;
  EXPECT_EQ(page.find("##"), std::string::npos) << page;
}

TEST_F(TypePagesTest, ASynonymPageTakesTheTypeLayoutAndNamesItsBaseKind) {
  SynonymDetailPtr unknown = objects_->Synonym("dbo.Remote", "srv.db.dbo.t");
  // 99 is not a kind the page has a name for, so a dash stands in its place. The name of the base
  // object is still shown as text, and no marker may be left over.
  unknown->BaseObjectType = 99;
  const std::string page = Write(*unknown);
  EXPECT_NE(page.find("&mdash;"), std::string::npos) << page;
  EXPECT_NE(page.find("srv.db.dbo.t"), std::string::npos) << page;
  EXPECT_EQ(page.find("##"), std::string::npos) << page;
  EXPECT_TRUE(Filed("Synonyms", T("dbo.Remote")));

  TableDetailPtr table = objects_->Table("dbo.Customer");
  SynonymDetailPtr cust = objects_->Synonym("dbo.Cust", "dbo.Customer");
  cust->BaseObjectType = kTypeTable;
  // The key of the base table is what this synonym adds to its name and kind, and the page is
  // expected to link to the table's page. Looking for the file name and not for "dbo.Customer"
  // tells a link from plain text.
  cust->BaseObjectIndexKey = table->IndexKeyString();
  cust->Example = T("SELECT * FROM dbo.Cust");
  const std::string linked = Write(*cust);
  EXPECT_NE(linked.find(ToUtf8(table->HTMLFileName())), std::string::npos) << linked;
  // An example gives the synonym a second contents entry and a page of its own, named after the
  // synonym's page with "_EX.html" added.
  EXPECT_TRUE(Filed("Synonyms__Examples", T("dbo.Cust")));
  EXPECT_TRUE(std::filesystem::exists(out_ / ToUtf8(cust->HTMLFileName() + T("_EX.html"))));
}

TEST_F(TypePagesTest, ARoleShowsItsDescriptionAbovePermissionsButNotAboveMembersAlone) {
  // This role has members but no permissions, so its description is expected once and no "Allowed"
  // heading at all.
  RolePtr members = Role("readers", "Can read everything");
  members->Members()->Add(T("alice"), T(""));
  members->Members()->Add(T("bob"), T(""));
  const std::string onlyMembers = Write(*members);
  EXPECT_EQ(Occurrences(onlyMembers, "Can read everything"), 1u) << onlyMembers;
  EXPECT_NE(onlyMembers.find("alice"), std::string::npos);
  EXPECT_NE(onlyMembers.find("Members"), std::string::npos);
  EXPECT_EQ(onlyMembers.find("Allowed"), std::string::npos) << onlyMembers;

  RolePtr granted = Role("writers", "Can change orders");
  // Permissions are nested: the UPDATE grant is added to the role first, and the object it applies
  // to is then added to that grant.
  granted->ObjectGrantPermissions()->Add(T("UPDATE"), T(""))->Objects()->Add(T("dbo.Orders"), T(""), T(""));
  const std::string withPermissions = Write(*granted);
  // The description appears a second time above the permissions, hence two hits here against one
  // for the role with members alone.
  EXPECT_EQ(Occurrences(withPermissions, "Can change orders"), 2u) << withPermissions;
  EXPECT_NE(withPermissions.find("Allowed object access"), std::string::npos);
  EXPECT_EQ(withPermissions.find("##"), std::string::npos) << withPermissions;
  EXPECT_TRUE(Filed("Roles", T("writers")));
}

TEST_F(TypePagesTest, AMessagePageShowsTextNumberAndRaisingObjects) {
  // The angle brackets in the text have to be escaped, or a browser would take "<%s>" for a tag
  // and hide it.
  ErrorDetailPtr raised = Message("50001", "Customer <%s> not found");
  raised->Id = 50001;
  raised->Severity = T("16");
  ProcDetailPtr proc = objects_->Proc("dbo.usp_find");
  // The procedure's key is passed along with its name, and the page is expected to link to that
  // procedure's page.
  raised->UsedIn()->Add(T("dbo.usp_find"), T(""), proc->IndexKeyString());
  const std::string page = Write(*raised);
  EXPECT_NE(page.find("Customer &lt;%s&gt; not found"), std::string::npos) << page;
  EXPECT_NE(page.find("Severity"), std::string::npos) << page;
  EXPECT_NE(page.find("Objects using this message"), std::string::npos) << page;
  EXPECT_NE(page.find(ToUtf8(proc->HTMLFileName())), std::string::npos) << page;
  EXPECT_EQ(page.find("##"), std::string::npos) << page;
  // The contents entry is not the bare name but has "System message: " put before it.
  EXPECT_TRUE(Filed("Messages", T("System message: 50001")));

  ErrorDetailPtr unraised = Message("50002", "Nobody raises this");
  // Nothing was added to UsedIn for this message, so the heading is left out and not shown above
  // an empty list.
  EXPECT_EQ(Write(*unraised).find("Objects using this message"), std::string::npos);
}

TEST_F(TypePagesTest, AFirebirdExceptionHasNoNumberAndSeverity) {
  SetEngineDialect(kDialectFirebird);
  // Id and Severity are left unset. The exception is known by its name, which also takes the place
  // of the number in the contents entry.
  ErrorDetailPtr exception = Message("ORDER_ALREADY_SHIPPED", "Order status is shipped.");
  const std::string page = Write(*exception);
  EXPECT_NE(page.find("Order status is shipped."), std::string::npos) << page;
  EXPECT_EQ(page.find("Severity"), std::string::npos) << page;
  EXPECT_TRUE(Filed("Messages", T("System message: ORDER_ALREADY_SHIPPED")));
}

TEST_F(TypePagesTest, TheListWritersWriteEveryKindsPages) {
  UDTDetailPtr type = Type("Flag", "bit");
  SynonymDetailPtr synonym = objects_->Synonym("s", "t");
  RolePtr role = Role("public", "");
  ErrorDetailPtr message = Message("50001", "x");
  // These writers are given no object: each goes through the run's own list of its kind. So one
  // object of each kind is added above, and its page is then looked for on disk.
  WriteUDTs(*generator_, 0, 4);
  WriteSynonyms(*generator_, 1, 4);
  WriteRoles(*generator_, 2, 4);
  WriteSystemMessages(*generator_, 3, 4);
  for (const Text& page : {type->HTMLFileName(), synonym->HTMLFileName(), role->HTMLFileName(),
                           message->HTMLFileName()}) {
    EXPECT_TRUE(std::filesystem::exists(out_ / ToUtf8(page))) << ToUtf8(page);
  }
  // The files alone would not show a failure that was recorded for an object, so the count has to
  // be 0 as well; the log is printed when it is not.
  EXPECT_EQ(Run().FailedOutputObjects->Count(), 0) << LogText();
}

TEST_F(TypePagesTest, AFailedPageNamesItsObjectAndPage) {
  // The folder does not exist, so both writes below fail when their page is to be saved.
  generator_->Settings().DestinationPath = platform::PathText(out_ / "missing" / "folder");
  SynonymDetailPtr synonym = objects_->Synonym("dbo.Lost", "t");
  try {
    Write(*synonym);
    FAIL() << "no error";
  } catch (const platform::EngineError& error) {
    // The description is matched letter by letter: it has to start with the writer's name and also
    // hold the synonym's name and page.
    const std::string text = ToUtf8(error.Description());
    EXPECT_EQ(text.rfind("HTMLGenerator::WriteSynonymHTML::", 0), 0u) << text;
    EXPECT_NE(text.find(" :: Synonym [dbo.Lost]. Occuring in file [" + ToUtf8(synonym->HTMLFileName()) + "]"),
              std::string::npos)
        << text;
  }
  UDTDetailPtr type = Type("Lost", "int");
  // For the type only the kind of error is checked; the destination folder is still the missing
  // one.
  EXPECT_THROW(Write(*type), platform::EngineError);
}

}  // namespace
