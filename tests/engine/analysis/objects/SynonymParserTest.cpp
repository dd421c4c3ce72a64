// Synonyms from any batch, and the roles of a batch read into the run when
// the project documents security.
#include <gtest/gtest.h>

#include "engine/analysis/objects/ObjectParsers.h"
#include "engine/model/TOCData.h"
#include "tests/engine/analysis/AnalysisFixture.h"

namespace fendrake {
namespace {

using platform::T;
using platform::ToUtf8;

class SynonymParserTest : public testing::AnalysisTest {
 protected:
  // The context holds a pointer to the list's own pointer, hence the double dereference. The list
  // is looked up anew at each call.
  SynonymDetails& Synonyms() { return **Ctx().DocumentedSynonyms; }
  void Read(const char* code) {
    Text text = T(code);
    ProcessSynonyms(Ctx(), text, text, T(""));
  }
  // "name -> base" of each synonym in order.
  std::string Listed() {
    std::string out;
    for (const SynonymDetailPtr& synonym : Synonyms()) {
      // The separator goes in front of every entry but the first, so an empty list gives "", which
      // is what the cases without a usable FOR expect.
      out += (out.empty() ? "" : "; ") + ToUtf8(synonym->Name) + " -> " + ToUtf8(synonym->BaseObject);
    }
    return out;
  }
};

// Brackets and the closing semicolon are not part of the names, and a second CREATE SYNONYM needs
// no separator before it. Without FOR, or with AS in its place, no synonym is stored.
TEST_F(SynonymParserTest, StatementsGiveNameAndBaseObject) {
  const struct {
    const char* code;
    const char* expected;
  } cases[] = {
      {"CREATE SYNONYM dbo.Cust FOR Sales.dbo.Customer", "dbo.Cust -> Sales.dbo.Customer"},
      {"create synonym [my syn] for [dbo].[t];", "my syn -> dbo.t"},
      {"CREATE SYNONYM s1 FOR t1 CREATE SYNONYM s2 FOR t2", "s1 -> t1; s2 -> t2"},
      {"CREATE SYNONYM s", ""},
      {"CREATE SYNONYM s AS t", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    // The cases share one fixture, so without this the second would also list dbo.Cust from the
    // first.
    Synonyms().RemoveAll();
    Read(c.code);
    EXPECT_EQ(Listed(), c.expected);
  }
}

TEST_F(SynonymParserTest, ASynonymHasItsPageKeyEntrySourceAndFile) {
  const char* code = " CREATE SYNONYM dbo.Cust FOR Sales.dbo.Customer CREATE SYNONYM Ord FOR dbo.Orders";
  Read(code);
  ASSERT_EQ(Synonyms().Count(), 2);
  // These pointers keep the details alive: cust is still read after RemoveAll has emptied the list
  // below.
  const SynonymDetailPtr cust = Synonyms().Find(T("dbo.Cust"));
  const SynonymDetailPtr orders = Synonyms().Find(T("Ord"));
  ASSERT_TRUE(cust && orders);
  EXPECT_EQ(cust->IndexKeyString(), T("13_") + platform::ToText(cust->IndexKey));
  // Page numbers follow the order of the statements: if dbo.Cust had 7, its key string would be
  // 13_7 and Ord would have 8.
  EXPECT_EQ(orders->IndexKey, cust->IndexKey + 1);
  // Each synonym of the batch keeps its own statement; an only one the
  // whole batch.
  EXPECT_EQ(cust->Source, T("CREATE SYNONYM dbo.Cust FOR Sales.dbo.Customer"));
  EXPECT_EQ(orders->Source, T("CREATE SYNONYM Ord FOR dbo.Orders"));
  Synonyms().RemoveAll();
  Read(" CREATE SYNONYM s FOR t -- a note");
  // The leading blank and the trailing comment stay here, while the two statements above were each
  // cut to their own text.
  EXPECT_EQ(Synonyms().Find(T("s"))->Source, T(" CREATE SYNONYM s FOR t -- a note"));
  EXPECT_EQ(cust->SourceFilename, T("test.sql"));
  // RemoveAll emptied only the list of synonyms; the entry in the object index is still there to
  // be found.
  const TOCDatumPtr entry = (*Ctx().ObjectIndex)->Item(T("dbo.Cust"));
  EXPECT_EQ(entry->ObjectType, kTypeSynonym);
  EXPECT_EQ(platform::FromUtf8(entry->IndexKey()), cust->IndexKeyString());
}

// The current object name is therefore no proof that a synonym of that name was stored.
TEST_F(SynonymParserTest, WithoutForNothingIsStoredButTheNameIsCurrent) {
  Read("CREATE SYNONYM s");
  EXPECT_EQ(Synonyms().Count(), 0);
  EXPECT_EQ(*Ctx().CurrentObjectName, T("s"));
}

TEST_F(SynonymParserTest, EveryBatchIsSearchedExceptInFirebird) {
  ProcessOneBatch(" \r\nCREATE SYNONYM s FOR dbo.t\r\n");
  EXPECT_EQ(Listed(), "s -> dbo.t");
  // Clears the synonym of the first dialect, which would otherwise spoil the count of 0 expected
  // for Firebird.
  Synonyms().RemoveAll();
  SetEngineDialect(kDialectFirebird);
  ProcessOneBatch(" \r\nCREATE SYNONYM s FOR dbo.t\r\n");
  EXPECT_EQ(Synonyms().Count(), 0);
}

TEST_F(SynonymParserTest, RolesAreReadOnlyWhenSecurityIsDocumented) {
  SetEngineDialect(kDialectSqlServer2005);
  ::fendrake::Roles& roles = **Ctx().Roles;
  ProcessOneBatch(" \r\nCREATE ROLE auditors\r\n");
  EXPECT_EQ(roles.Count(), 0);
  Settings().ParseRoles = true;
  // The same CREATE ROLE as before, now with the setting on. The GRANT in the same batch has to
  // end up on the role it names.
  ProcessOneBatch(" \r\nCREATE ROLE auditors\r\nGRANT SELECT ON dbo.t TO auditors\r\n");
  const RolePtr role = roles.Find(T("auditors"), true);
  ASSERT_TRUE(role);
  EXPECT_EQ(role->ObjectGrantPermissions()->Count(), 1);
  EXPECT_EQ(role->SourceFilename, T("test.sql"));
}

}  // namespace
}  // namespace fendrake
