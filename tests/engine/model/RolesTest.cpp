/*
 * Feeds script batches to a role list and checks the roles, members and permissions that come out
 * of them. Process sets the dialect and passes the text on; statements that create roles, add
 * members, grant or deny then change the same list, so later batches build on earlier ones. Grants
 * on objects, grants of statements and denials are kept in separate lists on each role. Statements
 * that cannot be read add nothing, and the log tells why.
 */
#include "engine/model/Roles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/support/EngineDialect.h"
#include "tests/engine/support/EngineLogCapture.h"

namespace fendrake {
namespace {

using platform::T;

// Keeps the list's order, so the comparisons below check the order of permissions as well as their
// names.
std::vector<Text> PermissionNames(const Permissions& list) {
  std::vector<Text> names;
  for (const auto& permission : list) names.push_back(permission->Name);
  return names;
}

// Dialect and log mask are set through free functions and outlast a test object, so TearDown puts
// both back for whichever test runs next. The role list is new for each test but is kept between
// the Process calls within one.
class RolesTest : public testing::EngineLogCapture {
 protected:
  void SetUp() override {
    EngineLogCapture::SetUp();
    SetLogMask(4096);
  }
  void TearDown() override {
    SetEngineDialect(kDialectSqlServer2000);
    SetLogMask(0);
    EngineLogCapture::TearDown();
  }
  // Sets the dialect on every call, so a call without one goes back to SQL Server 2000 even after
  // a test has chosen another.
  void Process(const char* code, int32_t dialect = kDialectSqlServer2000) {
    SetEngineDialect(dialect);
    roles.ProcessRoles(T(code), T(code), {}, T("roles.sql"));
  }
  // Compares whole log lines, so a message must match to the last character, its double spaces
  // included.
  bool Logged(const char* line) const {
    const auto lines = LogLines();
    return std::find(lines.begin(), lines.end(), T(line)) != lines.end();
  }
  Roles roles;
};

TEST_F(RolesTest, CreationByDialect) {
  Process("exec sp_addrole 'Auditors'");
  ASSERT_TRUE(roles.Exists(T("Auditors")));
  EXPECT_TRUE(Logged("Added role [Auditors]."));
  RolePtr role = roles.Item(T("Auditors"));
  EXPECT_EQ(role->SourceFilename, T("roles.sql"));
  EXPECT_EQ(role->Source, T("exec sp_addrole 'Auditors'"));
  EXPECT_EQ(role->HRef(), T("<a class='clsLink' href=\"9_1.html\">Auditors</a>"));

  Roles firebird;
  // Under Firebird the sp_addrole call is passed over and create role is read. The dialect stays
  // set until the next Process call changes it back.
  SetEngineDialect(kDialectFirebird);
  firebird.ProcessRoles(T("exec sp_addrole 'Auditors'"), {}, {}, {});
  EXPECT_EQ(firebird.Count(), 0);
  firebird.ProcessRoles(T("create role Auditors;"), {}, {}, {});
  EXPECT_TRUE(firebird.Exists(T("Auditors")));

  Process("EXECUTE sp_addrole @rolename = 'Named'");
  EXPECT_TRUE(roles.Exists(T("Named")));
  Process("create role Modern", kDialectSqlServer2005);
  EXPECT_TRUE(roles.Exists(T("Modern")));
}

TEST_F(RolesTest, MembershipCreatesAMissingRole) {
  // No role has been added yet, so the membership statement has to create it and log that it did.
  Process("exec sp_addrolemember 'Auditors', 'bob'");
  EXPECT_TRUE(Logged("Attempt to add members to non-existent role [Auditors].  Role was created and member added."));
  RolePtr role = roles.Item(T("Auditors"));
  EXPECT_TRUE(role->Members()->Exists(T("bob")));

  Process("exec sp_addrolemember @rolename = 'Clerks', @membername = 'ann'");
  EXPECT_TRUE(roles.Item(T("Clerks"))->Members()->Exists(T("ann")));
}

TEST_F(RolesTest, ObjectAndStatementGrants) {
  Process("exec sp_addrole 'Auditors'\nexec sp_addrole 'Clerks'");
  // Each permission goes to each role: two names and two roles give four entries, every one
  // listing Orders.
  Process("grant select, insert on Orders to Auditors, Clerks");
  for (const char* name : {"Auditors", "Clerks"}) {
    const Permissions& grants = *roles.Item(T(name))->ObjectGrantPermissions();
    EXPECT_EQ(PermissionNames(grants), (std::vector<Text>{T("SELECT"), T("INSERT")})) << name;
    for (const auto& permission : grants) EXPECT_TRUE(permission->Objects()->Exists(T("Orders"))) << name;
  }
  // Without an ON clause the permission counts as a statement grant and names no object.
  Process("grant create table to Auditors");
  const Permissions& statements = *roles.Item(T("Auditors"))->StatementGrantPermissions();
  EXPECT_EQ(PermissionNames(statements), std::vector<Text>{T("CREATE TABLE")});
  EXPECT_EQ(statements.Item(T("CREATE TABLE"))->Objects()->Count(), 0);
}

TEST_F(RolesTest, AllAndDeny) {
  Process("deny all on Orders to Clerks");
  // The pointer is kept across the later batches. Their grants show up through it because an
  // existing role is changed in place, not replaced.
  RolePtr clerks = roles.Item(T("Clerks"));
  EXPECT_EQ(PermissionNames(*clerks->ObjectDenyPermissions()), std::vector<Text>{T("ALL")});
  EXPECT_TRUE(clerks->ObjectDenyPermissions()->Item(T("ALL"))->Objects()->Exists(T("Orders")));
  EXPECT_TRUE(Logged("Attempt to access role [Clerks] prior to the roll being added in file [roles.sql].  "
                     "Role will be assumed to be valid and will be added."));

  // Both spellings of the second word are dropped, so the two grants meet in one ALL entry that
  // lists Items and Stock.
  for (const char* spelling : {"grant all privileges on Items to Clerks", "grant all priviledges on Stock to Clerks"}) {
    Process(spelling);
  }
  const Permissions& grants = *clerks->ObjectGrantPermissions();
  EXPECT_EQ(PermissionNames(grants), std::vector<Text>{T("ALL")});
  EXPECT_TRUE(grants.Item(T("ALL"))->Objects()->Exists(T("Items")));
  EXPECT_TRUE(grants.Item(T("ALL"))->Objects()->Exists(T("Stock")));

  Roles firebird;
  SetEngineDialect(kDialectFirebird);
  firebird.ProcessRoles(T("grant all on Orders to Clerks;"), {}, {}, {});
  EXPECT_TRUE(firebird.Item(T("Clerks"))->ObjectGrantPermissions()->Item(T("ALL"))->Objects()->Exists(T("Orders")));
  // The word procedure is skipped, leaving add_order as the object's name.
  firebird.ProcessRoles(T("grant execute on procedure add_order to Clerks;"), {}, {}, {});
  EXPECT_TRUE(
      firebird.Item(T("Clerks"))->ObjectGrantPermissions()->Item(T("EXECUTE"))->Objects()->Exists(T("add_order")));
}

TEST_F(RolesTest, StatementsOverSeveralLines) {
  Process("GRANT SELECT,\n      UPDATE\n  ON dbo.Orders\n  TO Auditors,\n     Clerks\nGO");
  for (const char* name : {"Auditors", "Clerks"}) {
    EXPECT_EQ(PermissionNames(*roles.Item(T(name))->ObjectGrantPermissions()),
              (std::vector<Text>{T("SELECT"), T("UPDATE")}))
        << name;
  }
  // GO follows the last role name on a line of its own and must end the list, not be taken for a
  // third role.
  EXPECT_FALSE(roles.Exists(T("GO")));
}

TEST_F(RolesTest, GrantOptionClausesStartNoStatement) {
  // The words GRANT OPTION occur twice, after WITH and after REVOKE. Neither may be read as a new
  // grant, so the role ends with SELECT and INSERT, and UPDATE appears in neither list.
  Process("GRANT SELECT ON Orders TO Clerks WITH GRANT OPTION\nGRANT INSERT ON Orders TO Clerks\n"
          "REVOKE GRANT OPTION FOR UPDATE ON Orders FROM Clerks\nDENY DELETE ON Orders TO Clerks CASCADE");
  RolePtr clerks = roles.Item(T("Clerks"));
  EXPECT_EQ(PermissionNames(*clerks->ObjectGrantPermissions()), (std::vector<Text>{T("SELECT"), T("INSERT")}));
  EXPECT_EQ(PermissionNames(*clerks->ObjectDenyPermissions()), std::vector<Text>{T("DELETE")});
  // This is the message that would appear if the GRANT inside the REVOKE were read as a statement.
  EXPECT_FALSE(Logged("Attempt to grant permissions parsing error attempting to determine role for [OPTION FOR UPDATE] in file "
                      "[roles.sql].  Permissions were not added."));
}

TEST_F(RolesTest, UnreadableGrantIsLoggedAndSkipped) {
  // With FROM where TO is expected no role can be found, so nothing is added, not even the role.
  Process("grant select on Orders from Auditors");
  EXPECT_EQ(roles.Count(), 0);
  EXPECT_TRUE(Logged("Attempt to grant permissions parsing error attempting to determine role for [SELECT] in file "
                     "[roles.sql].  Permissions were not added."));
}

TEST_F(RolesTest, PermissionListWithoutToOrOnIsGivenUpAfterABound) {
  // Forty comma-separated permissions, longer than any real list, still read.
  std::string longList = "grant p0";
  for (int i = 1; i < 40; ++i) longList += ", p" + std::to_string(i);
  // The list runs from p0 to p39, well within the bound of 256 words that the message below names.
  Process((longList + " on Orders to Clerks").c_str());
  EXPECT_EQ(roles.Item(T("Clerks"))->ObjectGrantPermissions()->Count(), 40);

  // A list that never closes before the TO stops reading: the statement is
  // skipped, not read into one permission of a thousand words.
  std::string unclosed = "grant";
  // A thousand words without a comma pass the bound before the TO is reached, so Auditors is not
  // created.
  for (int i = 0; i < 1000; ++i) unclosed += " select";
  Process((unclosed + " to Auditors").c_str());
  EXPECT_FALSE(roles.Exists(T("Auditors")));
  EXPECT_TRUE(Logged("Attempt to grant permissions found no TO or ON within 256 words in file [roles.sql].  "
                     "Permissions were not added."));
}

TEST_F(RolesTest, BatchRecordedOncePerRole) {
  // Three statements of this batch touch R, yet its text is recorded once. The second batch is
  // appended after a line break.
  Process("exec sp_addrole 'R'\nexec sp_addrolemember 'R', 'bob'\ngrant select on t to R");
  Process("grant insert on t to R");
  EXPECT_EQ(roles.Item(T("R"))->Source,
            T("exec sp_addrole 'R'\nexec sp_addrolemember 'R', 'bob'\ngrant select on t to R\r\ngrant insert on t to R"));
}

TEST_F(RolesTest, CopiesAndExactKeys) {
  // Name and description are kept exactly as given, blanks and brackets too, so a look-up for Odd
  // finds nothing.
  RolePtr role = roles.Add(T(" [Odd] "), T(" desc "));
  EXPECT_EQ(role->Name, T(" [Odd] "));
  EXPECT_EQ(role->Description, T(" desc "));
  EXPECT_FALSE(roles.Exists(T("Odd")));
  role->Members()->Add(T("bob"), {});
  role->Exclude = true;
  Roles reference;
  RolePtr copy = reference.AddRole(role);
  // Members and permissions are shared by pointer and the index is kept, but the Exclude mark is
  // not carried to the copy.
  EXPECT_EQ(copy->Members(), role->Members());
  EXPECT_EQ(copy->ObjectGrantPermissions(), role->ObjectGrantPermissions());
  EXPECT_FALSE(copy->Exclude);
  EXPECT_EQ(copy->IndexKey, role->IndexKey);

  Permissions permissions;
  PermissionPtr permission = permissions.Add(T("SELECT"), {});
  permission->Objects()->Add(T("t"), {});
  Permissions others;
  // A copied permission likewise shares its object list with the original.
  EXPECT_EQ(others.AddPermission(permission)->Objects(), permission->Objects());
}

TEST_F(RolesTest, HostileBatchesEndQuietly) {
  // Each batch breaks off early or lacks a needed part. The test asks just that reading ends
  // without an exception and makes no claim about what is stored.
  for (const char* code : {"grant", "grant ,,,", "deny all", "exec sp_addrolemember", "grant select on", "grant ( to"}) {
    EXPECT_NO_THROW(Process(code)) << code;
  }
}

}  // namespace
}  // namespace fendrake
